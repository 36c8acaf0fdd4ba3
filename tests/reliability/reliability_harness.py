#!/usr/bin/env python3
"""Kills, damages and starves the game's saves and checks that progress is kept.

Subcommands (each prints one "cases N failures M" line and exits 1 on any failure):
  crash            SIGKILLs store writers (the raw writer and the game's driver) at random
                   points, then checks every write whose frame ended far enough back (the
                   store's frames-behind bound) is on disk, the disk holds the writes in order
                   up to some point, the database's integrity, and that the stale lock never
                   blocks the next launch.
  frames           SIGKILLs a session playing frames (each writes its number into three keys,
                   two in one transaction) at random moments and at random syncs: the restart
                   holds one frame's three values, at most the frames-behind bound older than
                   the last frame that ended.
  quit-signal      ends a running game with SIGTERM, SIGINT and SIGHUP: it must quit with exit 0
                   and its saves on disk; and kills one right after an app pause, which must
                   have put everything on disk.
  corrupt-game     damages a real save and checks the game starts, sets it aside and plays on.
  missing-content  removes one content file at a time and checks the game exits 2 naming it.
  actions          kills the game inside each player action (a purchase, a claim, a wheel turn,
                   a level's reward, the first run's markers): at every sync of the store the
                   action makes (--every-sync) and at random moments inside it (--random N per
                   action), then checks the store holds the state before the action or after it,
                   never one in between. A wheel turn may also stop with its spin taken and its
                   turn recorded: the next launch must then pay it.
  hostile-files    puts a directory, a FIFO, a link to /dev/zero, a 3 GB sparse file or a link
                   to a file outside at each path the game reads or writes (content, the save
                   and its journals, the lock, the navmesh cache and its partial file, the
                   analytics log) and checks the game never hangs or crashes, exits 2 naming a
                   bad content file, plays on and keeps its writes otherwise, and never writes
                   through a link.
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
    """Per key, the values the disk may hold: the last one that must be durable (last_acked:
    the last write whose frame ended at least the frames-behind bound before the kill), or the
    one from before this run, or any later write that may have started before the kill."""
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
    check_in_order(results, case, writes, last_acked, rows)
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


def durable_frame(times, lag, seconds):
    """The newest frame the store promises is on disk, given when each frame had ended (frame
    number -> seconds on the store's clock, from 1 to the last one that ended). A batch is
    waited for at a frame's end once it is `lag` frames and `seconds` old; frame L's end came
    after frame L-1 had ended, and a batch is handed before its frame has ended."""
    if not times:
        return 0
    last = max(times)
    if last < 2:
        return 0
    limit = times[last - 1] - seconds
    candidates = [f for f in times if f <= last - lag and times[f] <= limit]
    return max(candidates, default=0)


def check_in_order(results, case, writes, last_durable, rows):
    """Batches reach the disk in order: some cut c (no earlier than the last durable write)
    must explain every key, each holding its last write up to c."""
    index_of = {(w.key, w.value): i for i, w in enumerate(writes)}
    held = {}
    for key in {w.key for w in writes}:
        row = rows.get(key)
        have = None if row is None else row[2]
        if isinstance(have, float) and have.is_integer():
            have = int(have)
        held[key] = index_of.get((key, have), -1)
    cut = max([last_durable] + list(held.values()))
    for key, index in held.items():
        later = [i for i, w in enumerate(writes) if w.key == key and index < i <= cut]
        if later:
            results.fail(case, f"out of order: {key} holds write {index} but write {later[0]} "
                               f"is older than write {cut}, which is on disk")
            return


def kill_after(process, delay):
    time.sleep(delay)
    if process.poll() is None:
        process.send_signal(signal.SIGKILL)


def run_writer(args, rng, data_dir, run):
    """One raw-writer session killed after a random number of its lines."""
    # Paced at 1 ms a frame in most runs, so a run lasts long enough for the bound's seconds
    # to hold writes to the disk.
    pace = rng.choice([0, 1000, 1000])
    command = [args.writer, data_dir, str(run), str(args.writes), str(pace)]
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True)
    writes, last_acked, last_started, opened, failed_open = [], -1, -1, False, None
    lag, seconds, times = 0, 0.0, {}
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
            lag, seconds = int(words[2]), float(words[4])
        elif words[0] == "open-failed":
            failed_open = line.strip()
        elif words[0] == "begin":
            writes.append(Write(words[1], words[2], int(words[3])))
            last_started = len(writes) - 1
        elif words[0] == "ack":
            last_acked = len(writes) - 1
            times[len(writes)] = float(words[4])  # write i is frame i + 1
        if not early and lines >= stop_after and process.poll() is None:
            time.sleep(rng.uniform(0.0, 0.002))
            process.send_signal(signal.SIGKILL)
    process.wait()
    # One write a frame: an ack says when its frame ended; the bound covers the older frames.
    durable = last_acked if process.returncode == 0 else durable_frame(times, lag, seconds) - 1
    return process.returncode, writes, durable, last_started, opened, failed_open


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
    # Each script line runs as a frame of its own, but the game does not say when its frames
    # ended, so a killed game is held to the order of its writes only; the bound itself is
    # the raw writer's and the frames sessions' to prove. An unkilled game has all on disk.
    durable = -1 if killed_in_time else last_acked
    return process.returncode, writes, durable, len(writes) - 1, killed_in_time, elapsed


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
                    results.note("writes the bound held on disk", last_acked + 1)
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


def frames(args):
    """Kills sessions playing frames; the restart must hold a whole frame no older than the
    frames-behind bound allows. Half the kills land at a random moment, half (with the sync
    killer) before or after a random sync of the store."""
    results = Results("frames")
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="fieldops-frames-", dir=args.work)
    try:
        for case_number in range(args.kills):
            data_dir = os.path.join(work, f"case-{case_number}")
            os.makedirs(data_dir)
            # Paced as a game at 60 to 1000 frames a second, or as fast as the disk allows.
            pace = rng.choice([0, 0, 1000, 5000, 16000])
            # Runs of 0.2 to 0.8 s, long enough for the bound's seconds to count.
            frame_time = max(pace / 1e6, 0.00005)
            count = int(rng.uniform(0.2, 0.8) / frame_time)
            env = dict(os.environ)
            at_sync = args.sync_killer and rng.random() < 0.5
            if at_sync:
                env["LD_PRELOAD"] = args.sync_killer
                env["ASAN_OPTIONS"] = "verify_asan_link_order=0:" + env.get("ASAN_OPTIONS", "")
                env["FIELDOPS_KILL_AT_SYNC"] = str(rng.randint(1, 150))
                env["FIELDOPS_KILL_WHEN"] = rng.choice(
                    ["before", "after", f"after:{rng.randint(0, 3000)}"])
            process = subprocess.Popen([args.writer, "--frames", data_dir, "0", str(count),
                                        str(pace)], stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, text=True, env=env)
            if not at_sync:
                expected = count * frame_time
                threading.Thread(target=kill_after,
                                 args=(process, rng.uniform(0.0, expected * 1.2)),
                                 daemon=True).start()
            lag, seconds, times = 0, 0.0, {}
            for line in process.stdout:
                words = line.split()
                if words[0] == "opened":
                    lag, seconds = int(words[2]), float(words[4])
                elif words[0] == "frame":
                    times[int(words[1])] = float(words[2])
            last = max(times, default=0)
            process.wait()
            killed = process.returncode == -signal.SIGKILL
            case = (f"case {case_number} ({count} frames at {pace} us, "
                    f"{'sync ' + env['FIELDOPS_KILL_AT_SYNC'] + ' ' + env['FIELDOPS_KILL_WHEN'] if at_sync else 'timed'}"
                    f", seed {args.seed})")
            results.cases += 1
            if not killed and process.returncode != 0:
                results.fail(case, f"exited {process.returncode} unkilled")
                continue
            if killed:
                results.note("killed")
            verdict, rows = read_rows(snapshot(data_dir, data_dir + "-scratch"))
            if verdict != "ok":
                results.fail(case, f"integrity check: {verdict}")
                continue
            held = [rows.get(key, (None, None, 0))[2] for key in
                    ("Frame", "FrameAsFloat", "FrameAlone")]
            held = [int(v) if isinstance(v, float) and v.is_integer() else v for v in held]
            if len(set(held)) != 1:
                results.fail(case, f"a frame split on disk: Frame, FrameAsFloat, FrameAlone = {held}")
                continue
            frame = held[0]
            # Killed after frame `last` ended: the disk holds at least the newest frame the
            # bound covers, and at most the frame under way.
            lowest = last if not killed else durable_frame(times, lag, seconds)
            if not lowest <= frame <= last + (1 if killed else 0):
                results.fail(case, f"disk holds frame {frame}, frame {last} had ended and "
                                   f"frame {lowest} must be on disk (bound {lag} frames and "
                                   f"{seconds} s)")
            elif killed:
                if lowest > 0:
                    results.note("kills the bound held a frame for")
                results.note("frames lost", last - frame)
                results.note("most frames lost in a case", 0)
                results.notes["most frames lost in a case"] = max(
                    results.notes["most frames lost in a case"], last - frame)
            shutil.rmtree(data_dir, ignore_errors=True)
            shutil.rmtree(data_dir + "-scratch", ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return results.finish()


def quit_signal(args):
    """SIGTERM, SIGINT and SIGHUP each end a running game the way its quit control does: exit
    0, and the saves it made are on disk (the first run's markers of the menu it reached)."""
    results = Results("quit-signal")
    work = tempfile.mkdtemp(prefix="fieldops-quit-", dir=args.work)
    try:
        for name in ("SIGTERM", "SIGINT", "SIGHUP"):
            data_dir = os.path.join(work, name)
            os.makedirs(data_dir)
            results.cases += 1
            process = subprocess.Popen([args.game, "--headless", "--data-dir", data_dir,
                                        "--demo-seconds", "100000"], stdout=subprocess.PIPE,
                                       stderr=subprocess.STDOUT, text=True)
            said = []
            for line in process.stdout:
                said.append(line)
                if "demo 20/" in line:  # the menu is up: its first-run markers are written
                    process.send_signal(getattr(signal, name))
                    break
            try:
                rest, _ = process.communicate(timeout=60)
            except subprocess.TimeoutExpired:
                process.kill()
                rest, _ = process.communicate()
            said.append(rest or "")
            text = "".join(said)
            if process.returncode != 0 or "Asked to quit by signal" not in text:
                results.fail(name, f"exit {process.returncode}: {text.strip()[-300:]!r}")
                continue
            _, found = values_of(data_dir, data_dir + "-scratch", ["DontRepeate", "RepeatOnce"])
            if found != {"DontRepeate": 1, "RepeatOnce": 1}:
                results.fail(name, f"the saves were not on disk after the quit: {found}")
        # A phone going to the background may end the app without another word: everything
        # must be on disk once the pause has reached the game. Killed right after it.
        data_dir = os.path.join(work, "pause")
        os.makedirs(data_dir)
        results.cases += 1
        script = os.path.join(work, "pause.fos")
        # Many frames of writes just before it, so some are still on their way to the disk.
        keys = [f"PauseCheck_{i}" for i in range(40)]
        with open(script, "w") as out:
            out.write("wait-until scene Menu 15\n")
            out.write("".join(f"store-set {key} int 7\n" for key in keys))
            out.write("app-pause on\nadvance 100000\n")
        pause_line = 2 + len(keys)
        env = dict(os.environ)
        env["ASAN_OPTIONS"] = "verify_asan_link_order=0:" + env.get("ASAN_OPTIONS", "")
        process = subprocess.Popen(line_buffered([args.game, "--headless", "--json", "--data-dir",
                                                  data_dir, "--script", script]),
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                   env=env)
        for line in process.stdout:
            if f'"line":{pause_line},' in line.replace(" ", ""):
                process.send_signal(signal.SIGKILL)
                break
        process.communicate()
        _, found = values_of(data_dir, data_dir + "-scratch", keys)
        if found != {key: 7 for key in keys}:
            results.fail("pause", f"a write before the pause was not on disk: {found}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return results.finish()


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


def flushed(setup):
    """The setup with its writes on disk after each line: the store's writer thread merges
    batches that queue up, so without it the number of syncs a setup makes would vary from run
    to run, and a kill counted in syncs would land somewhere else in each."""
    return "".join(f"{line}\nstore-flush\n" for line in setup.splitlines() if line.strip())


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


def syncs_at_lines(output):
    """Script line number -> syncs made when the game acknowledged it (a run with sync marks)."""
    syncs, at_line = 0, {}
    for line in output.splitlines():
        if line.startswith("sync "):
            syncs = int(line.split()[1])
        elif '"line":' in line:
            at_line[int(line.split('"line":')[1].split(",")[0].split("}")[0])] = syncs
    return syncs, at_line


class ActionBounds:
    """The action's syncs (after sync `before_syncs`, up to sync `after_syncs`) and the values of
    its keys at both ends. One unkilled run, whose output tells which script line made which
    sync, gives the syncs and the values after; the set-up run alone (its close flushes) gives
    the values before."""

    def __init__(self, args, action, work):
        self.keys = [key for group in action.groups for key in group]
        self.script = flushed(action.setup) + action.act
        self.setup_lines = len(flushed(action.setup).splitlines())
        data_dir = os.path.join(work, "bounds-after")
        shutil.rmtree(data_dir, ignore_errors=True)
        os.makedirs(data_dir)
        process = run_script(args, data_dir, self.script, {"FIELDOPS_SYNC_MARKS": "1"}, json=True)
        if process.returncode != 0:
            raise RuntimeError(f"{action.name}: the unkilled run exited {process.returncode}: "
                               f"{process.stdout[-800:]}{process.stderr[-800:]}")
        syncs, at_line = syncs_at_lines(process.stdout)
        self.before_syncs = at_line.get(self.setup_lines, 0)
        # The last of the action's commits may land after its last line: the game's close
        # flushes what the last frames handed over.
        self.after_syncs = syncs
        _, self.after = values_of(data_dir, os.path.join(work, "scratch-after"), self.keys)
        self.before = {key: None for key in self.keys}
        if self.setup_lines > 0:
            data_dir = os.path.join(work, "bounds-before")
            shutil.rmtree(data_dir, ignore_errors=True)
            os.makedirs(data_dir)
            run_script(args, data_dir, flushed(action.setup), {})
            _, self.before = values_of(data_dir, os.path.join(work, "scratch-before"), self.keys)

    def in_setup(self, output, sync, when):
        """Whether a kill landed before the set-up's last line (the sync count of a set-up's
        frames may differ between runs: the writer merges batches that queue up)."""
        if self.setup_lines == 0:
            return False
        _, at_line = syncs_at_lines(output)
        if self.setup_lines not in at_line:
            return True
        setup_end = at_line[self.setup_lines]
        return sync <= setup_end if when == "before" else sync < setup_end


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
        process = run_script(args, data_dir, bounds.script,
                             {"FIELDOPS_KILL_AT_SYNC": str(sync), "FIELDOPS_KILL_WHEN": when,
                              "FIELDOPS_SYNC_MARKS": "1"}, json=True)
        killed = process.returncode == -signal.SIGKILL
        if not killed and process.returncode != 0:
            return f"exited {process.returncode} unkilled", killed
        if killed and bounds.in_setup(process.stdout, sync, when):
            return "in-setup", killed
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
                    elif problem == "in-setup":
                        results.note("kills that landed in the set-up (not checked)")
                    elif problem:
                        results.fail(case, problem)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    code = every.finish() if args.every_sync else 0
    code |= randomly.finish() if args.random else 0
    return code
HOSTILE_KINDS = ("directory", "fifo", "dev-zero", "sparse", "link-outside")
VICTIM_TEXT = "a file outside the data dir; the game must never write to it\n"


def plant(kind, path, victim):
    if os.path.lexists(path):
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        else:
            os.remove(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "directory":
        os.makedirs(os.path.join(path, "inside"))
    elif kind == "fifo":
        os.mkfifo(path)
    elif kind == "dev-zero":
        os.symlink("/dev/zero", path)
    elif kind == "sparse":
        with open(path, "wb") as out:
            out.truncate(3 * 1024 ** 3)
    else:
        os.symlink(victim, path)


def hostile_targets(args, work):
    """(where, path relative to the content or data dir, what the game must do)."""
    targets = [("content", name, "exit-2") for name in ("levels.json", "ads.json", "sandbox.json")]
    # A first launch leaves a navmesh cache; its name is the level's key.
    data = os.path.join(work, "probe")
    subprocess.run([args.game, "--headless", "--data-dir", data, "--content-dir", args.content,
                    "--demo-seconds", "1"], capture_output=True, text=True, timeout=300)
    caches = sorted(n for n in os.listdir(os.path.join(data, "navmesh")) if n.endswith(".bin"))
    for name in (STORE, STORE + "-wal", STORE + "-shm", "fieldops.lock", "analytics.jsonl"):
        targets.append(("data", name, "play-on"))
    for name in caches[:1]:
        targets.append(("data", os.path.join("navmesh", name), "play-on"))
        # No finished cache is there, so the game builds the mesh and writes the partial.
        targets.append(("data", os.path.join("navmesh", name + ".partial"), "play-on"))
    shutil.rmtree(data, ignore_errors=True)
    return targets


def hostile_case(args, work, where, name, expect, kind):
    content = os.path.join(work, "content")
    data = os.path.join(work, "data")
    victim = os.path.join(work, "victim.txt")
    shutil.rmtree(content, ignore_errors=True)
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(args.content, content)
    with open(victim, "w") as out:
        out.write(VICTIM_TEXT)
    path = os.path.join(content if where == "content" else data, name)
    plant(kind, path, victim)
    script = os.path.join(work, "play-on.fos")
    with open(script, "w") as out:
        out.write("store-set Hostile_after int 7\nexpect store Hostile_after 7\n")
    for launch in ("first", "second"):
        try:
            game = subprocess.run([args.game, "--headless", "--data-dir", data, "--content-dir",
                                   content, "--script", script], capture_output=True, text=True,
                                  timeout=120)
        except subprocess.TimeoutExpired:
            return f"{launch} launch hung"
        said = game.stdout + game.stderr
        if expect == "exit-2":
            if game.returncode != 2 or name not in said:
                return f"exit {game.returncode}, said {said.strip()[-300:]!r}"
            break
        if game.returncode != 0:
            return f"{launch} launch exited {game.returncode}: {said.strip()[-300:]!r}"
        if launch == "first":
            with open(script, "w") as out:
                out.write("expect store Hostile_after 7\n")
    with open(victim) as text:
        if text.read() != VICTIM_TEXT:
            return "wrote through the link to a file outside"
    return None


def hostile_files(args):
    results = Results("hostile-files")
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="fieldops-hostile-", dir=args.work)
    try:
        cases = [(t, k) for t in hostile_targets(args, work) for k in HOSTILE_KINDS]
        rng.shuffle(cases)
        if args.cases > 0:
            cases = cases[:args.cases]
        for (where, name, expect), kind in cases:
            results.cases += 1
            failure = hostile_case(args, work, where, name, expect, kind)
            if failure:
                results.fail(f"{kind} at {where}/{name} (seed {args.seed})", failure)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return results.finish()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["crash", "frames", "corrupt-game", "missing-content",
                                         "actions", "quit-signal", "hostile-files"])
    parser.add_argument("--writer", help="the store_writer binary")
    parser.add_argument("--game", help="the fieldops binary")
    parser.add_argument("--content", help="the content dir (missing-content)")
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--cases", type=int, default=10,
                        help="cases (hostile-files: at most this many, 0 for all)")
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
    if args.mode == "frames":
        return frames(args)
    if args.mode == "quit-signal":
        return quit_signal(args)
    if args.mode == "corrupt-game":
        return corrupt_game(args)
    if args.mode == "actions":
        return actions(args)
    if args.mode == "hostile-files":
        return hostile_files(args)
    return missing_content(args)


if __name__ == "__main__":
    sys.exit(main())
