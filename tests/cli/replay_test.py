#!/usr/bin/env python3
"""--record and --replay through the real binary: a touch-only run of level 1 recorded and
replayed comes out the same; a damaged, cut or foreign file exits 2 with a reason; a store or
content that is not the recording's exits 1 naming the key or file."""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys

FNV_OFFSET = 14695981039346656037
FNV_PRIME = 1099511628211


def fnv1a(data: bytes, h: int) -> int:
    for b in data:
        h = ((h ^ b) * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return h


def redigest(lines):
    """The lines with their checksum line written again, as the recorder writes it."""
    body = [l for l in lines if not l.startswith("digest ")]
    h = FNV_OFFSET
    for l in body:
        h = fnv1a((l + "\n").encode(), h)
    return "\n".join(body + [f"digest {h:016x}"]) + "\n"


def run(game, *args):
    p = subprocess.run([game, *args], capture_output=True, text=True, errors="replace")
    return p.returncode, p.stdout + p.stderr


failures = []


def check(name, got_code, output, code, pattern):
    if got_code != code or not re.search(pattern, output):
        failures.append(f"{name}: exit {got_code} (want {code}), output lacks /{pattern}/:\n"
                        + output[-3000:])
    else:
        print(f"ok   {name}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    work = pathlib.Path(a.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    data = str(work / "data")
    rec = work / "level1.replay"

    code, out = run(a.game, "--headless", "--fresh", "--data-dir", data, "--record", str(rec),
                    "--script", a.script)
    check("record the touch-only level 1", code, out, 0, r"recorded \d+ frames")
    if code != 0:
        return
    lines = rec.read_text().splitlines()
    if not any(l.startswith("touch-began ") for l in lines):
        failures.append("the recording holds no touch-began line")
    if not any(l.startswith("command ") and '"level"' in l for l in lines):
        failures.append("the recording holds no level command")
    saved = (work / "data" / "prefs.db").read_bytes()

    code, out = run(a.game, "--replay", str(rec), "--data-dir", data)
    check("replay matches", code, out, 0, r"the replay matches its recording")
    if (work / "data" / "prefs.db").read_bytes() != saved:
        failures.append("the replay changed the player's own saves")

    cut = work / "cut.replay"
    cut.write_text("\n".join(lines[: len(lines) // 2]) + "\n")
    code, out = run(a.game, "--replay", str(cut), "--data-dir", data)
    check("a cut file", code, out, 2, r"cut short")

    flipped = work / "flipped.replay"
    i = next(n for n, l in enumerate(lines) if l.startswith("touch-began "))
    damaged = list(lines)
    damaged[i] = damaged[i].replace("touch-began ", "touch-began 1", 1)
    flipped.write_text("\n".join(damaged) + "\n")
    code, out = run(a.game, "--replay", str(flipped), "--data-dir", data)
    check("a damaged file", code, out, 2, r"checksum does not match")

    junk = work / "junk.replay"
    junk.write_bytes(bytes(range(256)) * 8)
    code, out = run(a.game, "--replay", str(junk), "--data-dir", data)
    check("not a replay", code, out, 2, r"not a Field Ops replay")

    code, out = run(a.game, "--replay", str(work / "none.replay"), "--data-dir", data)
    check("no such file", code, out, 2, r"cannot read the replay")

    code, out = run(a.game, "--replay", str(rec), "--script", a.script, "--data-dir", data)
    check("--replay with --script", code, out, 2, r"excludes")

    # The recording says the level ended with other stars: the replay names that key.
    other = []
    for l in lines:
        m = re.match(r'final int "BestStars_0_1" (-?\d+)$', l)
        other.append(f'final int "BestStars_0_1" {int(m.group(1)) + 1}' if m else l)
    if other == lines:
        failures.append("the recording's final store has no BestStars_0_1")
    store = work / "store.replay"
    store.write_text(redigest(other))
    code, out = run(a.game, "--replay", str(store), "--data-dir", data)
    check("a store that differs", code, out, 1, r'store differs at "BestStars_0_1"')

    # A recorded expectation that the replay does not meet: the step and its line are named.
    i = next(n for n, l in enumerate(lines) if l.startswith('check ok "expect" "counter"'))
    diverged = list(lines)
    diverged[i] = diverged[i].replace('"2 / 2"', '"1 / 2"')
    step = work / "step.replay"
    step.write_text(redigest(diverged))
    code, out = run(a.game, "--replay", str(step), "--data-dir", data)
    check("a step that goes another way", code, out, 1,
          rf'went another way at line {i + 1} .*expect counter 1 / 2" failed \(recorded: passed\)')

    # The headless demo, with no script: frames and the game's own start-up alone.
    demo = work / "demo.replay"
    code, out = run(a.game, "--headless", "--fresh", "--data-dir", str(work / "demo-data"),
                    "--record", str(demo), "--demo-seconds", "3")
    check("record the headless demo", code, out, 0, r"recorded 180 frames")
    code, out = run(a.game, "--replay", str(demo), "--data-dir", str(work / "demo-data"))
    check("replay the headless demo", code, out, 0, r"matches its recording: 180 frames")

    # The same run on content that is not the recording's.
    content = work / "content"
    shutil.copytree(a.content, content)
    with open(content / "levels.json", "a") as f:
        f.write("\n")
    code, out = run(a.game, "--replay", str(rec), "--data-dir", data, "--content-dir",
                    str(content))
    check("other content", code, out, 1, r"other content .*levels\.json differs")


if __name__ == "__main__":
    main()
    for f in failures:
        print("FAIL " + f)
    sys.exit(1 if failures else 0)
