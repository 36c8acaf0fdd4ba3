#!/usr/bin/env python3
"""Kills, damages and starves the game's saves and checks that progress is kept.

Subcommands (each prints one "cases N failures M" line and exits 1 on any failure):
  crash            SIGKILLs store writers (the raw writer and the game's driver) at random
                   points, then checks every acknowledged write on disk, the database's
                   integrity and that the stale lock never blocks the next launch.
  corrupt-game     damages a real save and checks the game starts, sets it aside and plays on.
  missing-content  removes one content file at a time and checks the game exits 2 naming it.
  actions          kills the game inside each player action (a purchase, a claim, a wheel turn,
                   a level's reward, the first run's markers): at every sync of the store the
                   action makes (--every-sync) and at random moments inside it (--random N per
                   action), then checks the store holds the state before the action or after it,
                   never one in between. A wheel turn may also stop with its spin taken and its
                   turn recorded: the next launch must then pay it.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

STORE = "prefs.db"
COMPANIONS = ("-wal", "-shm")


class Results:
    def __init__(self, name):
        self.name = name
        self.cases = 0
        self.failures = []
        self.notes = {}

    def note(self, what, count=1):
        self.notes[what] = self.notes.get(what, 0) + count

    def fail(self, case, why):
        self.failures.append(f"{case}: {why}")

    def finish(self):
        for line in self.failures[:20]:
            print(f"FAIL {line}")
        notes = ", ".join(f"{what} {count}" for what, count in sorted(self.notes.items()))
        print(f"{self.name}: cases {self.cases} failures {len(self.failures)}"
              + (f" ({notes})" if notes else ""))
        return 1 if self.failures else 0


def line_buffered(command):
    # The game writes through iostreams synced with stdio, so stdbuf makes its acknowledgements
    # reach us line by line instead of dying in a buffer with the process.
    stdbuf = shutil.which("stdbuf")
    return [stdbuf, "-oL"] + command if stdbuf else command


def snapshot(data_dir, into):
    """Copies the store as the next launch would find it, so checking it changes nothing."""
    os.makedirs(into, exist_ok=True)
    for suffix in ("",) + COMPANIONS:
        source = os.path.join(data_dir, STORE + suffix)
        if os.path.exists(source):
            shutil.copyfile(source, os.path.join(into, STORE + suffix))
    return os.path.join(into, STORE)


def read_rows(path):
    """Returns (integrity verdict, {key: (type, storage class, value)})."""
    db = sqlite3.connect(path)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        tables = db.execute(
            "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name='prefs'").fetchone()[0]
        rows = {}
        if tables:
            for key, kind, storage, value in db.execute(
                    "SELECT key, type, typeof(value), value FROM prefs"):
                rows[key] = (kind, storage, value)
        return verdict, rows
    finally:
        db.close()


class Write:
    def __init__(self, key, kind, value):
        self.key, self.kind, self.value = key, kind, value


def acceptable_values(writes, last_acked, last_started, previous):
    """Per key, the values the disk may hold: the last acknowledged one (or the one from before
    this run), or any later write that may have started before the kill."""
    allowed = {}
    last_ack_of_key = {}
    for index in range(last_acked + 1):
        last_ack_of_key[writes[index].key] = index
    for key in {w.key for w in writes} | set(previous):
        values = set()
        if key in last_ack_of_key:
            values.add(writes[last_ack_of_key[key]].value)
        elif key in previous:
            values.add(previous[key])
        else:
            values.add(None)
        allowed[key] = values
    for index in range(last_acked + 1, last_started + 1):
        allowed[writes[index].key].add(writes[index].value)
    return allowed


def check_store(results, case, data_dir, scratch, writes, last_acked, last_started, previous):
    aside = [n for n in os.listdir(data_dir) if n.startswith(STORE + ".corrupt-")]
    if aside:
        results.fail(case, f"a killed session's save was taken for damage: {aside}")
        return previous
    path = snapshot(data_dir, scratch)
    if not os.path.exists(path):
        if last_acked >= 0:
            results.fail(case, "store file missing after acknowledged writes")
        return previous
    verdict, rows = read_rows(path)
    if verdict != "ok":
        results.fail(case, f"integrity check: {verdict}")
    allowed = acceptable_values(writes, last_acked, last_started, previous)
    kinds = {w.key: w.kind for w in writes}
    now = dict(previous)
    for key, values in allowed.items():
        row = rows.get(key)
        have = None if row is None else row[2]
        if have is not None and isinstance(have, float) and have.is_integer():
            have = int(have)
        if have not in values:
            results.fail(case, f"{key} is {row} on disk, expected one of {sorted(map(str, values))}")
            continue
        if row is not None:
            # The type column and the value's storage must agree, and match the write's kind.
            sound = {(1, "integer"), (2, "real")}
            kind = kinds.get(key)
            if kind is not None:
                sound = {(1, "integer")} if kind == "int" else {(2, "real")}
            if (row[0], row[1]) not in sound:
                results.fail(case, f"{key} half-written: type {row[0]} storage {row[1]}")
            now[key] = have
    return now


def kill_after(process, delay):
    time.sleep(delay)
    if process.poll() is None:
        process.send_signal(signal.SIGKILL)


def run_writer(args, rng, data_dir, run):
    """One raw-writer session killed after a random number of its lines."""
    command = [args.writer, data_dir, str(run), str(args.writes)]
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    writes, last_acked, last_started, opened, failed_open = [], -1, -1, False, None
    # A fifth of the kills land during start-up (opening, locking, loading), the rest inside
    # the write stream, some between a write's start and its acknowledgement.
    early = rng.random() < 0.2
    stop_after = rng.randint(1, 2 * args.writes + 2)
    if early:
        kill_after(process, rng.uniform(0.0, 0.05))
    lines = 0
    for line in process.stdout:
        words = line.split()
        lines += 1
        if words[0] == "opened":
            opened = True
        elif words[0] == "open-failed":
            failed_open = line.strip()
        elif words[0] == "begin":
            writes.append(Write(words[1], words[2], int(words[3])))
            last_started = len(writes) - 1
        elif words[0] == "ack":
            last_acked = len(writes) - 1
        if not early and lines >= stop_after and process.poll() is None:
            time.sleep(rng.uniform(0.0, 0.002))
            process.send_signal(signal.SIGKILL)
    process.wait()
    return process.returncode, writes, last_acked, last_started, opened, failed_open


def run_game(args, rng, data_dir, run, duration, kill=True):
    """One game session writing through the driver's store-set, killed at a random time."""
    writes = []
    script = os.path.join(data_dir, "..", f"writes-{run}.fos")
    with open(script, "w") as out:
        for index in range(args.game_writes):
            key = f"Soak_{index % 16}"
            kind = "float" if index % 16 >= 12 else "int"
            value = (run % 500) * 20000 + index
            writes.append(Write(key, kind, value))
            out.write(f"store-set {key} {kind} {value}\n")
    command = line_buffered([args.game, "--headless", "--json", "--data-dir", data_dir,
                             "--script", script])
    # stdbuf preloads a library; a sanitized game must be told that is fine.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "verify_asan_link_order=0:" + env.get("ASAN_OPTIONS", "")
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True, env=env)
    delay = rng.uniform(0.0, duration * 1.1) if kill else 600.0
    started = time.monotonic()
    last_acked = -1
    killer = threading.Thread(target=kill_after, args=(process, delay), daemon=True)
    killer.start()
    for line in process.stdout:
        if '"ok":true' in line.replace(" ", "") and '"line":' in line:
            number = int(line.split('"line":')[1].split(",")[0].split("}")[0])
            last_acked = max(last_acked, number - 1)
    process.wait()
    if kill:
        killer.join()
    killed_in_time = process.returncode == -signal.SIGKILL
    elapsed = time.monotonic() - started
    return process.returncode, writes, last_acked, len(writes) - 1, killed_in_time, elapsed


def crash(args):
    results = Results("crash")
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="fieldops-crash-", dir=args.work)
    try:
        writer_dir = os.path.join(work, "writer-data")
        game_dir = os.path.join(work, "game-data")
        os.makedirs(writer_dir)
        os.makedirs(game_dir)
        previous_writer, previous_game = {}, {}
        # An unkilled game run gives the time scale its kills are spread over.
        duration = 1.0
        if args.game:
            code, writes, last_acked, last, _, duration = run_game(args, rng, game_dir, 0, 1.0,
                                                                  kill=False)
            if code != 0 or last_acked != last:
                results.fail("game calibration", f"exit {code}, {last_acked + 1}/{len(writes)} acked")
            previous_game = check_store(results, "game calibration", game_dir,
                                        os.path.join(work, "scratch-0"), writes, last_acked,
                                        last, previous_game)
        game_share = 0.3 if args.game else 0.0
        run = 0
        kills = 0
        while kills < args.kills and run < args.kills * 4:
            run += 1
            scratch = os.path.join(work, f"scratch-{run}")
            if rng.random() < game_share:
                code, writes, last_acked, last, killed, _ = run_game(args, rng, game_dir, run,
                                                                    duration)
                case = f"game run {run} (seed {args.seed})"
                if not killed and code != 0:
                    results.fail(case, f"game exited {code} unkilled")
                previous_game = check_store(results, case, game_dir, scratch, writes, last_acked,
                                            last, previous_game)
                if killed:
                    results.note("game kills")
                    results.note("acknowledged writes checked", last_acked + 1)
            else:
                code, writes, last_acked, last, opened, failed = run_writer(args, rng, writer_dir,
                                                                           run)
                case = f"writer run {run} (seed {args.seed})"
                killed = code == -signal.SIGKILL
                if failed:
                    results.fail(case, f"launch refused after a kill: {failed}")
                if not killed and code != 0:
                    results.fail(case, f"writer exited {code} unkilled")
                previous_writer = check_store(results, case, writer_dir, scratch, writes,
                                              last_acked, last, previous_writer)
                if killed:
                    results.note("writer kills")
                    results.note("acknowledged writes checked", last_acked + 1)
                    if not opened:
                        results.note("kills during start-up")
                    elif last > last_acked:
                        results.note("kills inside a write")
            shutil.rmtree(scratch, ignore_errors=True)
            if killed:
                kills += 1
                results.cases += 1
        if kills < args.kills:
            results.fail("kills", f"only {kills} of {args.kills} runs were killed mid-session")
        # The last kill's lock file is still there: one more launch must get through.
        code, failed = run_writer_clean(args, writer_dir)
        if code != 0:
            results.fail("final launch", f"exit {code} {failed or ''}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return results.finish()


def run_writer_clean(args, data_dir):
    process = subprocess.run([args.writer, data_dir, "0", "1"], capture_output=True, text=True)
    failed = next((l for l in process.stdout.splitlines() if l.startswith("open-failed")), None)
    return process.returncode, failed


# Ways a save gets damaged on a phone: cut short by a full disk, zeroed by a bad flash
# block, overwritten by another app's file, or left with a stale journal.
def damage(rng, data_dir):
    path = os.path.join(data_dir, STORE)
    data = bytearray(open(path, "rb").read())
    kind = rng.choice(["truncate", "zero-fill", "random", "text", "foreign", "wal", "shm"])
    if kind == "truncate":
        data = data[:rng.randint(1, max(1, len(data) - 1))]
    elif kind == "zero-fill":
        start = rng.randint(0, len(data) - 1)
        data[start:start + rng.randint(16, 4096)] = bytes(min(len(data) - start, 4096))
        data = data[:len(data)]
    elif kind == "random":
        data = bytearray(rng.randbytes(rng.randint(100, 20000)))
    elif kind == "text":
        data = bytearray(b'{"TotalScore": 5000, "LevelNumber": 3}\n')
    if kind == "foreign":
        os.remove(path)
        db = sqlite3.connect(path)
        db.execute("CREATE TABLE prefs (name TEXT, picture BLOB)")
        db.commit()
        db.close()
    elif kind in ("wal", "shm"):
        companion = path + "-" + kind
        size = os.path.getsize(companion) if os.path.exists(companion) else 32768
        with open(companion, "wb") as out:
            out.write(rng.randbytes(max(size, 64)))
    else:
        with open(path, "wb") as out:
            out.write(data)
    return kind


def corrupt_game(args):
    results = Results("corrupt-game")
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="fieldops-corrupt-", dir=args.work)
    script = os.path.join(work, "play-on.fos")
    with open(script, "w") as out:
        out.write("store-set Soak_after int 7\nexpect store Soak_after 7\n")
    try:
        for case_number in range(args.cases):
            data_dir = os.path.join(work, f"case-{case_number}")
            os.makedirs(data_dir)
            # A save with its last writes still in the journal, as a killed game leaves it.
            writer = subprocess.Popen([args.writer, data_dir, str(case_number), "200"],
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            for line in writer.stdout:
                if line.startswith("done"):
                    break
                if line.startswith("ack Raw_1 ") and rng.random() < 0.02:
                    break
            writer.kill()
            writer.wait()
            kind = damage(rng, data_dir)
            case = f"case {case_number} ({kind}, seed {args.seed})"
            results.cases += 1
            for launch in ("first", "second"):
                game = subprocess.run([args.game, "--headless", "--data-dir", data_dir, "--script",
                                       script], capture_output=True, text=True, timeout=120)
                if game.returncode != 0:
                    text = (game.stdout + game.stderr).strip().splitlines()[-3:]
                    results.fail(case, f"{launch} launch exited {game.returncode}: {text}")
                    break
                if launch == "first" and any(
                        n.startswith(STORE + ".corrupt-") for n in os.listdir(data_dir)):
                    if "corrupt" not in game.stdout + game.stderr:
                        results.fail(case, "set the save aside without saying so")
            shutil.rmtree(data_dir, ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return results.finish()


# Content read only in one way of running the game: the run that reads it.
CONTENT_READ_BY = {"bot.json": ["--autopilot"]}


def missing_content(args):
    results = Results("missing-content")
    work = tempfile.mkdtemp(prefix="fieldops-content-", dir=args.work)
    try:
        names = []
        for root, _, files in os.walk(args.content):
            for name in files:
                if name.endswith(".json"):
                    names.append(os.path.relpath(os.path.join(root, name), args.content))
        for name in sorted(names):
            content = os.path.join(work, "content")
            shutil.rmtree(content, ignore_errors=True)
            shutil.copytree(args.content, content)
            os.remove(os.path.join(content, name))
            results.cases += 1
            game = subprocess.run([args.game, "--headless", "--fresh", "--data-dir",
                                   os.path.join(work, "data"), "--content-dir", content,
                                   "--demo-seconds", "1"] + CONTENT_READ_BY.get(name, []),
                                  capture_output=True, text=True, timeout=120)
            said = game.stdout + game.stderr
            if game.returncode != 2 or os.path.basename(name) not in said:
                results.fail(name, f"exit {game.returncode}, said {said.strip()[-300:]!r}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return results.finish()



# ---- player actions killed inside ------------------------------------------------------------

MENU_SETUP = """store-reset
store-set TotalScore float 100000
store-set Weapon_1 int 1
store-set SlectedWeaponIndex int 1
store-set RepeatOnce int 1
store-set DontRepeate int 1
store-set EasyLevelUnlock int 1
store-set MediamLevelUnlock int 1
store-set HardLevelUnlock int 1
store-set Automatic int 1
store-set repeatAuto int 1
wait-until scene Menu 15
advance 6
"""

LEVEL_SETUP = """store-reset
store-set EasyLevelUnlock int 1
store-set DontRepeate int 1
store-set Weapon_1 int 1
store-set SlectedWeaponIndex int 1
store-set RepeatOnce int 1
store-set Automatic int 1
wait-until scene Menu 15
ad-close
level 1
wait-until active GamePlayCanvas/BriefingPanel/OkButton true 5
press GamePlayCanvas/BriefingPanel/OkButton
advance 2
kill "Levels/Level 1/Soldier_1"
kill "Levels/Level 1/Soldier_2"
wait-until active GamePlayCanvas/LevelCompletePanel/ClaimBg/ClaimButton true 8
press GamePlayCanvas/LevelCompletePanel/ClaimBg/ClaimButton
wait-until active GamePlayCanvas/LevelCompletePanel/NextLevelButton true 3
press GamePlayCanvas/LevelCompletePanel/NextLevelButton
wait-until active GamePlayCanvas/RewardPanel true 2
"""

LEVEL5_SETUP = """store-reset
store-set EasyLevelUnlock int 5
store-set DontRepeate int 1
store-set Weapon_1 int 1
store-set SlectedWeaponIndex int 1
store-set RepeatOnce int 1
store-set Automatic int 1
store-set TotalScore float 1500
wait-until scene Menu 15
ad-close
level 5
wait-until active GamePlayCanvas/BriefingPanel/OkButton true 5
press GamePlayCanvas/BriefingPanel/OkButton
kill "Levels/Level 5/Soldier_1"
kill "Levels/Level 5/Soldier_2"
kill "Levels/Level 5/Soldier_3"
kill "Levels/Level 5/Soldier_4"
kill "Levels/Level 5/Soldier_5"
wait-until active GamePlayCanvas/LevelCompletePanel/ClaimBg/ClaimButton true 8
press GamePlayCanvas/LevelCompletePanel/ClaimBg/ClaimButton
wait-until active GamePlayCanvas/LevelCompletePanel/NextLevelButton true 3
press GamePlayCanvas/LevelCompletePanel/NextLevelButton
wait-until active GamePlayCanvas/RewardPanel true 2
"""


class Action:
    """A player action: the script up to it, the script of the action, and the groups of keys
    that must each hold all their values from before the action or all from after it."""

    def __init__(self, name, setup, act, groups, fresh=False, pending=None):
        self.name, self.setup, self.act, self.groups = name, setup, act, groups
        self.fresh = fresh      # a first launch: the whole launch is the action
        self.pending = pending  # the wheel: (sector) a turn may stop at, paid by the next launch


ACTIONS = [
    Action("weapon purchase", MENU_SETUP,
           "press MenuCanvas/MainMenuPanel/WeaponShopButton\n"
           "press MenuCanvas/WeaponShopPanel/NextButton\n"
           "press MenuCanvas/WeaponShopPanel/BuyButton\n"
           "press MenuCanvas/WeaponShopPanel/ConfirmPurchasePanel/YesButton\n"
           "expect store Weapon_2 1\n",
           [("TotalScore", "Weapon_2", "UnlockedWeaponIndex")]),
    Action("grenade purchase", MENU_SETUP,
           "press MenuCanvas/MainMenuPanel/StoreButton\n"
           "press MenuCanvas/StorePanel/BuyGrenades3\n"
           "expect store PurchaseGrenade 3\n",
           [("TotalScore", "PurchaseGrenade", "PurchaseGrenades")]),
    Action("health-box purchase", MENU_SETUP,
           "press MenuCanvas/MainMenuPanel/StoreButton\n"
           "press MenuCanvas/StorePanel/BuyHealthBoxes3\n"
           "expect store HealthBoxes 3\n",
           [("TotalScore", "HealthBoxes")]),
    Action("daily reward", MENU_SETUP,
           "press MenuCanvas/MainMenuPanel/DailyRewardsButton\n"
           "press \"MenuCanvas/DailyRewardPanel/Day 1\"\n"
           "expect store DailyReward_Day 1\n",
           [("TotalScore", "DailyReward_Day", "DailyReward_LastClaim")]),
    Action("wheel turn", MENU_SETUP,
           "press MenuCanvas/MainMenuPanel/SpinButton\n"
           "wheel-turn-to 90\n"
           "advance 5\n"
           "expect store WheelPendingSector -1\n",
           [("TotalScore", "TotalSpinTurns", "WheelPendingSector")], pending=2),
    Action("level-complete reward", LEVEL_SETUP,
           "press GamePlayCanvas/RewardPanel/ClaimRewardButton\n"
           "expect store LevelNumber 2\n",
           [("PurchaseGrenade", "PurchaseGrenades", "LevelNumber", "EasyLevelUnlock")]),
    Action("level-end weapon reward", LEVEL5_SETUP,
           "press GamePlayCanvas/RewardPanel/ClaimRewardButton\n"
           "expect store LevelNumber 6\n",
           [("Weapon_2", "SlectedWeaponIndex", "LevelNumber", "EasyLevelUnlock")]),
    Action("first-run markers", "",
           "wait-until scene Menu 15\nadvance 2\n",
           [("RepeatOnce", "Weapon_1", "SlectedWeaponIndex"),
            ("DontRepeate", "EasyLevelUnlock", "MediamLevelUnlock", "HardLevelUnlock")],
           fresh=True),
]


def values_of(data_dir, scratch, keys):
    shutil.rmtree(scratch, ignore_errors=True)
    path = snapshot(data_dir, scratch)
    if not os.path.exists(path):
        return "ok", {key: None for key in keys}
    verdict, rows = read_rows(path)
    found = {}
    for key in keys:
        value = rows[key][2] if key in rows else None
        if isinstance(value, float) and value.is_integer():
            value = int(value)
        found[key] = value
    return verdict, found


def run_script(args, data_dir, text, env_extra, json=False):
    script = data_dir.rstrip("/") + ".fos"
    with open(script, "w") as out:
        out.write(text)
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = "verify_asan_link_order=0:" + env.get("ASAN_OPTIONS", "")
    env["LD_PRELOAD"] = args.sync_killer
    env.update(env_extra)
    command = [args.game, "--headless", "--data-dir", data_dir, "--script", script]
    if json:
        # Line-buffered, so the sync marks fall between the lines of the commands that made them.
        command = line_buffered(command[:2] + ["--json"] + command[2:])
    return subprocess.run(command, capture_output=True, text=True, env=env, timeout=120)


class ActionBounds:
    """The action's syncs (after sync `before_syncs`, up to sync `after_syncs`) and the values of
    its keys at both ends. One unkilled run, whose output tells which script line made which
    sync, gives the syncs and the values after; a run killed right after the last sync before
    the action gives the values before."""

    def __init__(self, args, action, work):
        self.keys = [key for group in action.groups for key in group]
        setup_lines = len([l for l in action.setup.splitlines() if l.strip()])
        data_dir = os.path.join(work, "bounds-after")
        shutil.rmtree(data_dir, ignore_errors=True)
        os.makedirs(data_dir)
        process = run_script(args, data_dir, action.setup + action.act,
                             {"FIELDOPS_SYNC_MARKS": "1"}, json=True)
        if process.returncode != 0:
            raise RuntimeError(f"{action.name}: the unkilled run exited {process.returncode}: "
                               f"{process.stdout[-800:]}{process.stderr[-800:]}")
        syncs, at_line = 0, {}
        for line in process.stdout.splitlines():
            if line.startswith("sync "):
                syncs = int(line.split()[1])
            elif '"line":' in line:
                at_line[int(line.split('"line":')[1].split(",")[0].split("}")[0])] = syncs
        self.before_syncs = at_line.get(setup_lines, 0)
        self.after_syncs = max(at_line.values()) if at_line else 0
        _, self.after = values_of(data_dir, os.path.join(work, "scratch-after"), self.keys)
        self.before = {key: None for key in self.keys}
        if self.before_syncs > 0:
            data_dir = os.path.join(work, "bounds-before")
            shutil.rmtree(data_dir, ignore_errors=True)
            os.makedirs(data_dir)
            run_script(args, data_dir, action.setup + action.act,
                       {"FIELDOPS_KILL_AT_SYNC": str(self.before_syncs),
                        "FIELDOPS_KILL_WHEN": "after"})
            _, self.before = values_of(data_dir, os.path.join(work, "scratch-before"), self.keys)


def check_action_state(action, bounds, found):
    """None when every group holds its before or its after values; else what is between."""
    pending = None
    for group in action.groups:
        now = tuple(found[key] for key in group)
        before = tuple(bounds.before[key] for key in group)
        after = tuple(bounds.after[key] for key in group)
        if now in (before, after):
            continue
        if action.pending is not None:
            # The turn's first commit: the spin taken and the turn recorded, no prize yet.
            turned = dict(bounds.before)
            turned["TotalSpinTurns"] = bounds.after["TotalSpinTurns"]
            turned["WheelPendingSector"] = action.pending
            if now == tuple(turned[key] for key in group):
                pending = turned
                continue
        return "between: " + ", ".join(
            f"{key}={found[key]!r} (before {bounds.before[key]!r}, after {bounds.after[key]!r})"
            for key in group)
    return ("pending", pending) if pending else None


def one_action_kill(args, action, bounds, work, case, sync, when):
    data_dir = os.path.join(work, case.replace(" ", "-"))
    shutil.rmtree(data_dir, ignore_errors=True)
    os.makedirs(data_dir)
    try:
        process = run_script(args, data_dir, action.setup + action.act,
                             {"FIELDOPS_KILL_AT_SYNC": str(sync), "FIELDOPS_KILL_WHEN": when})
        killed = process.returncode == -signal.SIGKILL
        if not killed and process.returncode != 0:
            return f"exited {process.returncode} unkilled", killed
        verdict, found = values_of(data_dir, data_dir + "-scratch", bounds.keys)
        if verdict != "ok":
            return f"integrity check: {verdict}", killed
        problem = check_action_state(action, bounds, found)
        if isinstance(problem, tuple):
            # A turn stopped with its spin taken: the next launch pays it, once.
            relaunch = run_script(args, data_dir, "wait-until scene Menu 15\nadvance 1\n", {})
            if relaunch.returncode != 0:
                return f"the launch after the kill exited {relaunch.returncode}", killed
            _, paid = values_of(data_dir, data_dir + "-scratch2", bounds.keys)
            expected = dict(bounds.after)
            expected["TotalSpinTurns"] = bounds.after["TotalSpinTurns"] + 2  # that launch's grant
            if paid != expected:
                return f"the stopped turn was not paid by the next launch: {paid}", killed
            return "paid-on-relaunch", killed
        return problem, killed
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
        shutil.rmtree(data_dir + "-scratch", ignore_errors=True)
        shutil.rmtree(data_dir + "-scratch2", ignore_errors=True)
        for leftover in (data_dir.rstrip("/") + ".fos",):
            if os.path.exists(leftover):
                os.remove(leftover)


def actions(args):
    every = Results("actions killed at every commit")
    randomly = Results("random kills per action")
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="fieldops-actions-", dir=args.work)
    chosen = [a for a in ACTIONS if not args.only or a.name in args.only]
    try:
        for action in chosen:
            bounds = ActionBounds(args, action, work)
            first = bounds.before_syncs + 1
            last = bounds.after_syncs
            if last < first:
                every.fail(action.name, f"the action made no sync ({first - 1} -> {last})")
                continue
            every.note(f"syncs of {action.name}", last - first + 1)
            for group in action.groups:
                if all(bounds.before[key] == bounds.after[key] for key in group):
                    every.fail(action.name, f"the action changes none of {group}: nothing to check")
            jobs = []
            if args.every_sync:
                # After each of the action's syncs (and the last one before it), and before
                # each: every boundary between two of its commits.
                jobs += [(every, f"{action.name} after sync {n}", n, "after")
                         for n in range(first - 1 if first > 1 else first, last + 1)]
                jobs += [(every, f"{action.name} before sync {n}", n, "before")
                         for n in range(first, last + 1)]
            for index in range(args.random):
                sync = rng.randint(first, last)
                when = rng.choice(["before", "after", f"after:{rng.randint(0, 3000)}"])
                jobs.append((randomly, f"{action.name} random {index} (sync {sync} {when}, "
                             f"seed {args.seed})", sync, when))
            with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
                futures = {pool.submit(one_action_kill, args, action, bounds, work, case, sync,
                                       when): (results, case)
                           for results, case, sync, when in jobs}
                for future in concurrent.futures.as_completed(futures):
                    results, case = futures[future]
                    problem, killed = future.result()
                    results.cases += 1
                    if killed:
                        results.note("killed")
                    if problem == "paid-on-relaunch":
                        results.note("stopped wheel turns paid by the next launch")
                    elif problem:
                        results.fail(case, problem)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    code = every.finish() if args.every_sync else 0
    code |= randomly.finish() if args.random else 0
    return code


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["crash", "corrupt-game", "missing-content", "actions"])
    parser.add_argument("--writer", help="the store_writer binary")
    parser.add_argument("--game", help="the fieldops binary")
    parser.add_argument("--content", help="the content dir (missing-content)")
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--cases", type=int, default=10)
    parser.add_argument("--writes", type=int, default=400)
    parser.add_argument("--game-writes", type=int, default=120)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--sync-killer", help="the sync_killer library (actions)")
    parser.add_argument("--every-sync", action="store_true",
                        help="kill each action at every one of its syncs (actions)")
    parser.add_argument("--random", type=int, default=0,
                        help="random kills inside each action (actions)")
    parser.add_argument("--only", action="append", help="run only this action (actions)")
    parser.add_argument("--jobs", type=int, default=2, help="games run at once (actions)")
    parser.add_argument("--work", default=None, help="where scratch dirs go")
    args = parser.parse_args()
    if args.work:
        os.makedirs(args.work, exist_ok=True)
    if args.mode == "crash":
        return crash(args)
    if args.mode == "corrupt-game":
        return corrupt_game(args)
    if args.mode == "actions":
        return actions(args)
    return missing_content(args)


if __name__ == "__main__":
    sys.exit(main())
