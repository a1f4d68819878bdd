"""A standard stream lost under a drawn run (no console is printed headless): a pipe whose reader
has gone before the program starts, or a stream closed outright. The game goes on to its last step
and ends with 0, and the loss is said once on the other stream.

    python3 check_lost_standard_stream.py <program> <work folder>
"""
import os
import shutil
import subprocess
import sys

PROGRAM, WORK = sys.argv[1], sys.argv[2]
STEPS = 60


def run(name, lost, how):
    folder = os.path.join(WORK, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(folder, "saves"), ALSOFT_DRIVERS="null",
               SDL_VIDEODRIVER="offscreen")
    kept = os.path.join(folder, "kept.txt")
    lost_fd = 1 if lost == "stdout" else 2
    write_end = None
    if how == "pipe":
        read_end, write_end = os.pipe()
        os.close(read_end)  # the reader has gone before the first write
    with open(kept, "wb") as kept_file:
        streams = {"stdout": kept_file, "stderr": kept_file}
        streams[lost] = write_end if how == "pipe" else subprocess.DEVNULL
        code = subprocess.run(
            [PROGRAM, "-steps", str(STEPS), "-unpaced", "-tracefile", os.path.join(folder, "trace.txt")],
            cwd=folder, env=env, stdin=subprocess.DEVNULL, timeout=120, stdout=streams["stdout"],
            stderr=streams["stderr"], preexec_fn=(lambda: os.close(lost_fd)) if how == "closed" else None,
        ).returncode
    if write_end is not None:
        os.close(write_end)
    with open(kept, encoding="utf-8", errors="replace") as f:
        said = f.read()
    with open(os.path.join(folder, "trace.txt")) as f:
        trace = f.read()
    problems = []
    if code != 0:
        problems.append(f"exit code {code}")
    if not trace.endswith(f"\nend {STEPS}\n"):
        problems.append("the trace does not close with its end line")
    what = "standard output" if lost == "stdout" else "standard error"
    count = said.count(f"{what}: the console output cannot be written\n")
    if count != 1:
        problems.append(f"the loss was said {count} times")
    # The other stream is still written: its own lines are there besides the one saying the loss.
    other = "Total memory used" if lost == "stdout" else "scr_detect_joys()"
    if other not in said:
        problems.append(f"no {other!r} line on the other stream")
    if problems:
        print(f"{name}: " + "; ".join(problems) + ":\n" + said)
    return not problems


cases = [("stdout_broken_pipe", "stdout", "pipe"), ("stderr_broken_pipe", "stderr", "pipe"),
         ("stdout_closed", "stdout", "closed"), ("stderr_closed", "stderr", "closed")]
results = [run(*case) for case in cases]
sys.exit(0 if all(results) else 1)
