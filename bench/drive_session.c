/*
 * drive_session: runs one command on a new pseudo-terminal, plays a session script into it
 * and reads (and discards) everything the command writes until it ends. Made for timing whole
 * interactive sessions: it never sleeps, it only waits for output in poll(2).
 *
 * Usage: drive_session [-S SCRIPT] [-s COLSxROWS] [-p WIDTHxHEIGHT] [-t SECONDS]
 *                      [-o TRANSCRIPT] [-r USAGE] [-e NAME=VALUE]... -- COMMAND [ARGUMENT...]
 *   -S  the session: one step a line, in order,
 *         wait TEXT   until TEXT appears in the output written since the last step's text
 *         type TEXT   writes TEXT to the terminal at once (keys typed ahead)
 *       TEXT is the rest of the line, with \r, \n, \t, \e, \\ and \xHH escapes. A user types
 *       when the screen shows what to answer: waiting for a prompt before its keys also keeps
 *       the keys out of the line discipline (which turns CR into LF) before the program has
 *       put the terminal in raw mode, and lets the program show each screen before it reads on
 *   -s  the terminal's size in cells (80x25)
 *   -p  the terminal's size in pixels as TIOCGWINSZ reports it (800x500: 10 x 20 cells)
 *   -t  the command is killed, and the run fails, after this many seconds (60)
 *   -o  everything the command wrote is also saved to TRANSCRIPT
 *   -r  appends one line to USAGE for the command alone, from its start to its end: wall
 *       seconds, user CPU seconds, system CPU seconds (all its threads and the processes it
 *       waited for), maximum resident set in KiB; the driver's own costs are left out
 *   -e  sets an environment variable for the command (so that no `env` process is timed)
 * The exit status is the command's; a command ended by a signal gives 128 + the signal; 124
 * a command killed at the time limit; 125 a failure of the driver or a step never reached.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum { kOutputChunk = 65536, kMaxSettings = 16, kMaxSteps = 64, kMaxText = 1024 };

struct Step {
  int is_wait; /* else: type */
  size_t size;
  char text[kMaxText];
};

struct Options {
  const char* script;
  const char* transcript;
  const char* usage;
  unsigned short columns, rows, width_px, height_px;
  int timeout_s;
  char* settings[kMaxSettings];
  int setting_count;
  char** command;
};

static void Fail(const char* what) {
  fprintf(stderr, "drive_session: %s: %s\n", what, strerror(errno));
  exit(125);
}

static void Usage(void) {
  fputs(
      "usage: drive_session [-S SCRIPT] [-s COLSxROWS] [-p WIDTHxHEIGHT] [-t SECONDS] "
      "[-o TRANSCRIPT] [-r USAGE] [-e NAME=VALUE]... -- COMMAND [ARGUMENT...]\n",
      stderr);
  exit(125);
}

static int ParsePair(const char* text, unsigned short* first, unsigned short* second) {
  unsigned a, b;
  char tail;
  if (sscanf(text, "%ux%u%c", &a, &b, &tail) != 2 || a == 0 || b == 0 || a > 65535 || b > 65535) {
    return 0;
  }
  *first = (unsigned short)a;
  *second = (unsigned short)b;
  return 1;
}

static struct Options ParseOptions(int argc, char** argv) {
  struct Options options = {NULL, NULL, NULL, 80, 25, 800, 500, 60, {NULL}, 0, NULL};
  int option;
  while ((option = getopt(argc, argv, "+S:s:p:t:o:r:e:")) != -1) {
    switch (option) {
      case 'S':
        options.script = optarg;
        break;
      case 'r':
        options.usage = optarg;
        break;
      case 'o':
        options.transcript = optarg;
        break;
      case 's':
        if (!ParsePair(optarg, &options.columns, &options.rows)) Usage();
        break;
      case 'p':
        if (!ParsePair(optarg, &options.width_px, &options.height_px)) Usage();
        break;
      case 't':
        options.timeout_s = atoi(optarg);
        if (options.timeout_s <= 0) Usage();
        break;
      case 'e':
        if (strchr(optarg, '=') == NULL || options.setting_count == kMaxSettings) Usage();
        options.settings[options.setting_count++] = optarg;
        break;
      default:
        Usage();
    }
  }
  if (optind >= argc) Usage();
  options.command = argv + optind;
  return options;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/* Decodes the escapes of one step's text; answers 0 on a malformed one. */
static int DecodeText(const char* text, struct Step* step) {
  step->size = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    char c = *p;
    if (c == '\\') {
      ++p;
      switch (*p) {
        case 'r':
          c = '\r';
          break;
        case 'n':
          c = '\n';
          break;
        case 't':
          c = '\t';
          break;
        case 'e':
          c = '\033';
          break;
        case '\\':
          c = '\\';
          break;
        case 'x': {
          const int high = HexDigit(p[1]);
          const int low = high < 0 ? -1 : HexDigit(p[2]);
          if (low < 0) return 0;
          c = (char)(high * 16 + low);
          p += 2;
          break;
        }
        default:
          return 0;
      }
    }
    if (step->size == kMaxText) return 0;
    step->text[step->size++] = c;
  }
  return step->size > 0 || !step->is_wait;
}

static int ReadScript(const char* path, struct Step* steps) {
  if (path == NULL) return 0;
  FILE* file = fopen(path, "r");
  if (file == NULL) Fail(path);
  char line[4 * kMaxText];
  int count = 0, number = 0;
  while (fgets(line, sizeof line, file) != NULL) {
    ++number;
    line[strcspn(line, "\n")] = '\0';
    if (line[0] == '\0' || line[0] == '#') continue;
    struct Step* step = &steps[count];
    const char* text;
    if (strncmp(line, "wait ", 5) == 0) {
      step->is_wait = 1;
      text = line + 5;
    } else if (strncmp(line, "type ", 5) == 0) {
      step->is_wait = 0;
      text = line + 5;
    } else {
      text = NULL;
    }
    if (text == NULL || count == kMaxSteps || !DecodeText(text, step)) {
      fprintf(stderr, "drive_session: %s:%d: not a step (wait TEXT or type TEXT)\n", path, number);
      exit(125);
    }
    ++count;
  }
  fclose(file);
  return count;
}

static double Seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

/* The pty's slave side becomes the child's controlling terminal and its standard streams. */
static pid_t StartCommand(int master, const struct Options* options) {
  const char* slave_name = ptsname(master);
  if (slave_name == NULL) Fail("ptsname");
  const pid_t child = fork();
  if (child < 0) Fail("fork");
  if (child > 0) return child;
  setsid();
  const int slave = open(slave_name, O_RDWR);
  if (slave < 0) Fail(slave_name);
  if (ioctl(slave, TIOCSCTTY, 0) != 0) Fail("TIOCSCTTY");
  dup2(slave, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  if (slave > 2) close(slave);
  close(master);
  for (int i = 0; i < options->setting_count; ++i) putenv(options->settings[i]);
  execvp(options->command[0], options->command);
  fprintf(stderr, "drive_session: %s: %s\n", options->command[0], strerror(errno));
  _exit(127);
}

static void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) Fail("typing");
    data += written;
    size -= (size_t)written;
  }
}

/* Output not yet searched by a wait step: whatever follows the last text found. Only the
 * last bytes are kept while nothing matches, enough for a text split between two reads. */
struct Unseen {
  char bytes[kMaxText + kOutputChunk];
  size_t size;
};

/* Searches the unseen output for the step's text; on a match, what follows it stays unseen
 * for the next wait. */
static int Find(struct Unseen* unseen, const struct Step* step) {
  const char* found = memmem(unseen->bytes, unseen->size, step->text, step->size);
  if (found != NULL) {
    const size_t after = (size_t)(found - unseen->bytes) + step->size;
    memmove(unseen->bytes, unseen->bytes + after, unseen->size - after);
    unseen->size -= after;
    return 1;
  }
  const size_t keep = unseen->size < kMaxText ? unseen->size : kMaxText;
  memmove(unseen->bytes, unseen->bytes + unseen->size - keep, keep);
  unseen->size = keep;
  return 0;
}

int main(int argc, char** argv) {
  const struct Options options = ParseOptions(argc, argv);
  static struct Step steps[kMaxSteps];
  const int step_count = ReadScript(options.script, steps);
  FILE* transcript = NULL;
  if (options.transcript != NULL && (transcript = fopen(options.transcript, "wb")) == NULL) {
    Fail(options.transcript);
  }

  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) Fail("posix_openpt");
  const struct winsize size = {options.rows, options.columns, options.width_px, options.height_px};
  if (ioctl(master, TIOCSWINSZ, &size) != 0) Fail("TIOCSWINSZ");
  const double start = Seconds();
  const pid_t child = StartCommand(master, &options);

  static struct Unseen unseen;
  int next = 0;
  const double deadline = Seconds() + options.timeout_s;
  for (;;) {
    while (next < step_count && !steps[next].is_wait) {
      WriteAll(master, steps[next].text, steps[next].size);
      ++next;
    }
    if (next < step_count && Find(&unseen, &steps[next])) {
      ++next;
      continue;
    }
    const double left = deadline - Seconds();
    if (left <= 0) {
      fprintf(stderr, "drive_session: no end after %d s, at step %d of %d; killed\n",
              options.timeout_s, next + 1, step_count);
      kill(child, SIGKILL);
      waitpid(child, NULL, 0);
      return 124;
    }
    struct pollfd terminal = {master, POLLIN, 0};
    const int ready = poll(&terminal, 1, (int)(left * 1000) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) Fail("poll");
    if (ready == 0) continue;
    /* Output matters only while a wait step is ahead; Find has trimmed what is kept. */
    if (next == step_count) unseen.size = 0;
    char* chunk = unseen.bytes + unseen.size;
    const ssize_t got = read(master, chunk, kOutputChunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    /* EIO: every slave descriptor is closed, the command (and all it started) has ended. */
    if (got <= 0) break;
    if (transcript != NULL) fwrite(chunk, 1, (size_t)got, transcript);
    unseen.size += (size_t)got;
  }
  int status;
  struct rusage usage;
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) Fail("wait4");
  }
  const double wall = Seconds() - start;
  if (transcript != NULL) fclose(transcript);
  if (options.usage != NULL) {
    FILE* file = fopen(options.usage, "a");
    if (file == NULL) Fail(options.usage);
    fprintf(file, "%.6f %ld.%06ld %ld.%06ld %ld\n", wall, (long)usage.ru_utime.tv_sec,
            (long)usage.ru_utime.tv_usec, (long)usage.ru_stime.tv_sec, (long)usage.ru_stime.tv_usec,
            usage.ru_maxrss);
    fclose(file);
  }
  if (next < step_count) {
    fprintf(stderr, "drive_session: %s ended before step %d of %d (wait \"%.*s\")\n",
            options.command[0], next + 1, step_count, (int)steps[next].size, steps[next].text);
    return 125;
  }
  if (WIFSIGNALED(status)) {
    fprintf(stderr, "drive_session: %s ended by signal %d\n", options.command[0], WTERMSIG(status));
    return 128 + WTERMSIG(status);
  }
  if (WEXITSTATUS(status) != 0) {
    fprintf(stderr, "drive_session: %s exited with status %d\n", options.command[0],
            WEXITSTATUS(status));
  }
  return WEXITSTATUS(status);
}
