#!/usr/bin/env python3
"""Runs clang-tidy over every file of a compile database, many files at a time.

Most of clang-tidy's time on one of our files goes to the standard library's headers: it
parses them and runs every check's matchers over them (their findings are then dropped as a
system header's). Files compiled with the same flags, but for their include folders, are
therefore read together, as one translation unit that includes them (a batch) with every
include folder of theirs, so that the headers cost once a batch. More include folders change
no include's file: each library's include root holds its own headers only, at paths of their
own (and an include that needs another library's root fails the build).

A batch with nothing to report clears its files. Any other outcome is not taken as it is,
since a batch is not quite the files alone (two files' file-local names may clash, a macro
of one is seen by the next). When every diagnostic is a check's finding in one of its files,
the others are clean and each file named is checked again alone. When the batch did not
compile, the files named go on as a batch of their own, and the others as another; a
diagnostic in none of its files (in a header) splits it in halves. Only a file checked alone
reports a finding, so every finding reported is the one clang-tidy gives for that file.

Usage: tidy-batches.py DATABASE-FOLDER CLANG-TIDY CONFIG-FILE JOBS
DATABASE-FOLDER holds compile_commands.json; the batches are written in folders beside it.
Prints the findings, then one line of what was checked; exits with status 1 on a finding.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

# A diagnostic's file, and whether it is the compiler's error (the batch did not compile)
# rather than a check's finding, which is an error too (.clang-tidy has WarningsAsErrors).
DIAGNOSTIC = re.compile(
    r"^(.+?):\d+:\d+: (?:warning|error|fatal error): .*?(\[clang-diagnostic-error\])?$",
    re.MULTILINE)


def flags_without_file(entry):
    """The entry's compiler command without its source file and object file."""
    kept = []
    skip_next = False
    for word in shlex.split(entry["command"]):
        if skip_next:
            skip_next = False
        elif word == "-o":
            skip_next = True
        elif word not in ("-c", entry["file"]):
            kept.append(word)
    return kept


class Batches:
    """Batch files, each in a folder of its own with the one-entry database that compiles it."""

    def __init__(self, folder):
        self.folder = folder
        self.made = 0

    def write(self, directory, flags, members):
        batch_folder = os.path.join(self.folder, f"batch-{self.made}")
        self.made += 1
        os.mkdir(batch_folder)
        source = os.path.join(batch_folder, "batch.cpp")
        with open(source, "w", encoding="utf-8") as batch:
            for member in members:
                batch.write(f'#include "{member}"  // NOLINT(bugprone-suspicious-include)\n')
        command = list(flags) + ["-c", source, "-o", source + ".o"]
        entry = {"directory": directory, "file": source, "command": shlex.join(command)}
        with open(os.path.join(batch_folder, "compile_commands.json"), "w",
                  encoding="utf-8") as database:
            json.dump([entry], database)
        return batch_folder, source


class Job:
    """One run of clang-tidy: a file alone (batch_folder None) or a batch of files."""

    def __init__(self, members, directory, flags, batches):
        self.members = members
        self.directory = directory
        self.flags = flags
        self.batch_folder = None
        self.source = members[0]
        if len(members) > 1:
            self.batch_folder, self.source = batches.write(directory, flags, members)


def tidy_run(tidy, config, database_folder, job):
    folder = job.batch_folder or database_folder
    done = subprocess.run([tidy, "-p", folder, f"--config-file={config}", "--quiet", job.source],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          stdin=subprocess.DEVNULL, text=True, check=False)
    return done.returncode, done.stdout


def parts_after_failure(job, reported):
    """The member lists to check again after a batch reported something, and how many of its
    files that clears."""
    named_files = {name for name, _ in reported}
    named = [member for member in job.members if member in named_files]
    others = [member for member in job.members if member not in named_files]
    if not named:
        half = len(job.members) // 2
        return [job.members[:half], job.members[half:]], 0
    if all(not compile_error and name in named for name, compile_error in reported):
        return [[member] for member in named], len(others)  # the others read whole, and clean
    if not others:
        return [[member] for member in named], 0
    # A file that did not compile beside others most often clashed with one of them (a name
    # each has of its own): such files go on together, apart from the others.
    return [named, others], 0


def main():
    database_folder, tidy, config = sys.argv[1:4]
    processes = int(sys.argv[4])
    with open(os.path.join(database_folder, "compile_commands.json"), encoding="utf-8") as db:
        entries = json.load(db)
    if not entries:
        print("check-tidy: the compile database holds no file of src/ or tools/")
        return 1
    batches = Batches(database_folder)

    # A batch for each set of flags but the include folders, which are those of all its files,
    # in the order first seen.
    groups = {}
    includes = {}
    for entry in entries:
        flags = flags_without_file(entry)
        key = (entry["directory"], tuple(flag for flag in flags if not flag.startswith("-I")))
        groups.setdefault(key, []).append(entry["file"])
        folders = includes.setdefault(key, [])
        folders.extend(flag for flag in flags if flag.startswith("-I") and flag not in folders)
    jobs = []
    for (directory, others), files in groups.items():
        compiler, rest = others[0], list(others[1:])
        jobs.append(Job(sorted(files), directory, [compiler] + includes[(directory, others)] + rest,
                        batches))
    # The largest batches first, so that the last ones to finish are small.
    jobs.sort(key=lambda job: -len(job.members))

    findings = []  # what each file checked alone reported, when it reported anything
    clean = 0
    alone = 0  # files checked alone after their batch reported something
    with concurrent.futures.ThreadPoolExecutor(max_workers=processes) as pool:
        running = {pool.submit(tidy_run, tidy, config, database_folder, job): job for job in jobs}
        while running:
            finished, _ = concurrent.futures.wait(
                running, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in finished:
                job = running.pop(future)
                status, output = future.result()
                reported = DIAGNOSTIC.findall(output)
                if status == 0 and not reported:
                    clean += len(job.members)
                elif job.batch_folder is None:
                    findings.append(output)
                else:
                    parts, cleared = parts_after_failure(job, reported)
                    clean += cleared
                    for members in parts:
                        alone += len(members) == 1
                        again = Job(members, job.directory, job.flags, batches)
                        running[pool.submit(tidy_run, tidy, config, database_folder, again)] = again

    lines = set()
    for output in findings:
        found = [line for line in output.splitlines() if DIAGNOSTIC.match(line)]
        lines.update(found or output.splitlines()[-20:])
    if lines:
        print("\n".join(sorted(lines)))
    total = len(entries)
    if clean + len(findings) != total:
        print(f"check-tidy: {clean} files clean and {len(findings)} with findings, of {total}")
        return 1
    if findings:
        print(f"check-tidy: findings in the files above ({total} files checked)")
        return 1
    print(f"check-tidy: {total} files clean ({batches.made} batches; {alone} files checked "
          "alone after their batch reported something)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
