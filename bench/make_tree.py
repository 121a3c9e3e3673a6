#!/usr/bin/env python3
"""Builds or changes a benchmark tree from a fixed seed.

make_tree.py build ROOT FILES FOLDERS MAXSIZE BIGFILES SEED
    FOLDERS folders in two levels, FILES files spread evenly over them with sizes uniform
    in 1..MAXSIZE bytes, plus BIGFILES files of 64 MiB at the top. Every file gets a time
    well in the past, so clearing at 0 days may remove copies of deleted files.
make_tree.py change ROOT PERCENT SEED
    Rewrites PERCENT % of the files (new content, new time) and deletes another PERCENT %.
"""
import os
import random
import sys

BASE_TIME = 1_600_000_000


def build(root, files, folders, max_size, big_files, seed):
    rnd = random.Random(seed)
    pool = rnd.randbytes(1 << 20)
    # The largest divisor of FOLDERS up to its square root: top folders, each with the
    # same number of subfolders, FOLDERS in all.
    tops = max(t for t in range(1, int(folders ** 0.5) + 1) if folders % t == 0)
    per_top = folders // tops - 1
    leaves = []
    for t in range(tops):
        top = os.path.join(root, f"d{t:03d}")
        os.makedirs(top)
        leaves.append(top)
        for s in range(per_top):
            sub = os.path.join(top, f"s{s:03d}")
            os.mkdir(sub)
            leaves.append(sub)
    for i in range(files):
        folder = leaves[i % len(leaves)]
        size = rnd.randint(1, max_size)
        offset = rnd.randint(0, len(pool) - size)
        path = os.path.join(folder, f"f{i:06d}.dat")
        with open(path, "wb") as f:
            f.write(pool[offset:offset + size])
        t = BASE_TIME + i
        os.utime(path, (t, t))
    for b in range(big_files):
        path = os.path.join(root, f"big{b}.bin")
        with open(path, "wb") as f:
            for _ in range(64):
                f.write(rnd.randbytes(1 << 20))
        os.utime(path, (BASE_TIME, BASE_TIME))
    print(f"{len(leaves)} folders, {files} files, {big_files} big files")


def change(root, percent, seed):
    rnd = random.Random(seed)
    paths = []
    for folder, _, names in os.walk(root):
        paths.extend(os.path.join(folder, n) for n in names)
    paths.sort()
    count = len(paths) * percent // 100
    picked = rnd.sample(paths, 2 * count)
    new_time = BASE_TIME + 10_000_000 + seed
    for path in picked[:count]:
        with open(path, "wb") as f:
            f.write(rnd.randbytes(rnd.randint(1, 4096)))
        os.utime(path, (new_time, new_time))
    for path in picked[count:]:
        os.remove(path)
    print(f"changed {count}, deleted {count} of {len(paths)}")


def main():
    if sys.argv[1] == "build":
        root, files, folders, max_size, big, seed = sys.argv[2:8]
        build(root, int(files), int(folders), int(max_size), int(big), int(seed))
    elif sys.argv[1] == "change":
        change(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
