#!/usr/bin/env python3
"""The simulator's rows of the page's bench table (web/page-check bench):

  sim-rows.py SIM-PAGE SIM-NATIVE

SIM-PAGE has "first|later|frame FRAMES MS" lines: the page's main, as the
page timed it, for a run of FRAMES frames; set-up runs (Winter, 1 frame) of a
first visit (a fresh browser) or a later one, and "frame" runs of the busy
level (poni_fire) for 1 and 10001 frames. SIM-NATIVE has "setup|frame|empty
FRAMES MS" lines: a whole native process, "empty" being horde --version, taken
in turns with the page's runs. Set-up is the run of 1 frame; a world frame is
the difference of the busy level's runs of 10001 and of 1 frame, over 10000.
Each figure is the best of its runs (the least disturbed by the rest of the
machine); the spread beside it is from best to median.
"""
import statistics
import sys

FRAMES = 10000  # world frames timed: the runs of 10001 frames less those of 1


def row(goal, measured, ratio, met):
    print(f"{goal:<52} {measured:<34} {ratio:>8.3f}  {'yes' if met else 'NO'}")


def read(path):
    runs = {}
    for line in open(path):
        kind, frames, ms = line.split()
        runs.setdefault((kind, int(frames)), []).append(float(ms))
    return runs


def main():
    page, native_runs = read(sys.argv[1]), read(sys.argv[2])
    empty = native_runs[("empty", 0)]

    def native(key, pick=min):  # a process's main: the run less an empty process
        return pick(native_runs[key]) - pick(empty)

    def spread(key):
        runs = page[key]
        return f"{min(runs):.1f}-{statistics.median(runs):.1f}"

    best = {key: min(v) for key, v in page.items()}
    setup = native(("setup", 1))
    later, first = best[("later", 1)], best[("first", 1)]
    later_ratio, first_ratio = later / setup, first / setup
    print(f"{'the simulator':<52} {'measured':<34} {'ratio':>8}  met")
    row("sim set-up of Winter, later visits <= 3x native",
        f"{later:.1f} ms (native {setup:.1f} ms)", later_ratio / 3, later_ratio <= 3)
    print(f"  set-up: the data read, the scene set up, 1 frame; later visits: runs 3-"
          f"{len(page[('later', 1)]) + 2} in one tab, a run per load (V8 keeps the code it "
          f"compiled and optimised for the next loads), {spread(('later', 1))} ms best-median")
    row("sim set-up of Winter, a first visit <= 3x native",
        f"{first:.1f} ms ({first_ratio:.1f}x)", first_ratio / 3, first_ratio <= 3)
    print(f"  a first visit: the first run in {len(page[('first', 1)])} fresh browsers, "
          f"{spread(('first', 1))} ms best-median; V8 compiles each function at its first call; "
          f"native median {native(('setup', 1), statistics.median):.1f} ms")

    def frame(pick, long_runs, short_runs):
        return (pick(long_runs) - pick(short_runs)) / FRAMES

    page_long, page_short = page[("frame", FRAMES + 1)], page[("frame", 1)]
    native_long, native_short = native_runs[("frame", FRAMES + 1)], native_runs[("frame", 1)]
    page_frame = frame(min, page_long, page_short)
    native_frame = frame(min, native_long, native_short)
    timed = page_frame > 0 and native_frame > 0  # a difference lost in the noise times nothing
    frame_ratio = page_frame / native_frame if timed else float("nan")
    row(f"sim: a world frame, busy level ({FRAMES}) <= 2x native",
        f"{page_frame:.4f} ms (native {native_frame:.4f} ms)", frame_ratio / 2, frame_ratio <= 2)
    page_median = frame(statistics.median, page_long, page_short)
    native_median = frame(statistics.median, native_long, native_short)
    print(f"  the pony run, the player standing and firing ten times a second "
          f"(poni_fire.input.json: some 170 shots in flight, walkers every 8.5 s; every frame "
          f"in the level): runs of 10001 frames less runs of 1, {len(page_long)} of each in one "
          f"tab after two left out, and {len(native_long)} native in turns with them; median "
          f"{page_median:.4f} ms (native {native_median:.4f} ms, {page_median / native_median:.2f}x)")
    print(f"  native: best whole process less the best empty one (horde --version), "
          f"{len(empty)} of those")


if __name__ == "__main__":
    main()
