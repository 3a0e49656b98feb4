#!/usr/bin/env python3
"""The simulator's rows of the page's bench table (web/page-check bench):

  sim-rows.py SIM-PAGE SIM-NATIVE

SIM-PAGE has "first|later FRAMES MS" lines: the page's main, as the page
timed it, for a run of FRAMES frames; a first visit's (a fresh browser) or a
later visit's. SIM-NATIVE has "FRAMES MS" lines: a whole native process, with
0 for an empty one (horde --version), taken in turns with the page's runs.
Set-up is the run of 1 frame; a world frame is the difference to the run of
10001, over 10000. Each figure is the best of its runs (the least disturbed
by the rest of the machine); the spread beside it is from best to median.
"""
import statistics
import sys


def row(goal, measured, ratio, met):
    print(f"{goal:<52} {measured:<34} {ratio:>8.3f}  {'yes' if met else 'NO'}")


def main():
    page = {}
    for line in open(sys.argv[1]):
        kind, frames, ms = line.split()
        page.setdefault((kind, int(frames)), []).append(float(ms))
    native_runs = {}
    for line in open(sys.argv[2]):
        frames, ms = line.split()
        native_runs.setdefault(int(frames), []).append(float(ms))
    empty = min(native_runs[0])
    native = {n: min(v) - empty for n, v in native_runs.items() if n}
    native_median = {n: statistics.median(v) - statistics.median(native_runs[0])
                     for n, v in native_runs.items() if n}
    best = {key: min(v) for key, v in page.items()}

    def spread(key):
        runs = page[key]
        return f"{min(runs):.1f}-{statistics.median(runs):.1f}"

    later, first = best[("later", 1)], best[("first", 1)]
    later_ratio, first_ratio = later / native[1], first / native[1]
    print(f"{'the simulator, Winter by its script':<52} {'measured':<34} {'ratio':>8}  met")
    row("sim set-up, later visits <= 3x native",
        f"{later:.1f} ms (native {native[1]:.1f} ms)", later_ratio / 3, later_ratio <= 3)
    print(f"  set-up: the data read, the scene set up, 1 frame; later visits: runs 3-"
          f"{len(page[('later', 1)]) + 2} in one tab, a run per load (V8 keeps the code it "
          f"compiled and optimised for the next loads), {spread(('later', 1))} ms best-median")
    row("sim set-up, a first visit <= 3x native",
        f"{first:.1f} ms ({first_ratio:.1f}x)", first_ratio / 3, first_ratio <= 3)
    print(f"  a first visit: the first run in {len(page[('first', 1)])} fresh browsers, "
          f"{spread(('first', 1))} ms best-median; V8 compiles each function at its first call")
    page_frame = (best[("later", 10001)] - later) / 10000
    native_frame = (native[10001] - native[1]) / 10000
    timed = page_frame > 0 and native_frame > 0  # a difference lost in the noise times nothing
    frame_ratio = page_frame / native_frame if timed else float("nan")
    row("sim: a world frame of Winter (10000 frames) <= 2x native",
        f"{page_frame:.4f} ms (native {native_frame:.4f} ms)", frame_ratio / 2, frame_ratio <= 2)
    print(f"  native: best whole process less the best empty one (horde --version), "
          f"{len(native_runs[1])} of each, in turns with the page's; median set-up "
          f"{native_median[1]:.1f} ms")


if __name__ == "__main__":
    main()
