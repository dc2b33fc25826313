/*
 * Puts questions about print queues to a CUPS server, cancels jobs and sends PDFs. The look-ups
 * and the cancel hand a lambda to AskBounded, which runs it in a forked child and reads its answer
 * as plain text from a pipe, until end of file, the deadline or the user's giving up. That text is
 * a small private format: the lambda writes it and the code below the call parses it, so the two
 * must change together. PrintPdf instead makes its libcups calls in the process that calls it,
 * each step using what the one before it obtained.
 */
#include "host/printer/print_queues.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "host/printer/cups_library.h"

namespace host {
namespace {

// The most PrintPdf reads and sends at a time: with full reads, a PDF of 150,000 bytes goes out as
// 65,536, 65,536 and 18,928.
constexpr std::size_t kChunk = 64 * 1024;

// The calls of this process's libcups; nullptr when it cannot be loaded.
const CupsCalls* Cups() {
  const CupsLibrary& library = ProcessCups();
  return library.loaded() ? &library.calls : nullptr;
}

// The owners below are made only from what a loaded library gave.
const CupsCalls& Loaded() { return ProcessCups().calls; }

// The count travels with the pointer because cupsFreeDests must be told how many entries the array
// has: 1 for a queue asked by name, the number cupsGetDests2 gave for a list. A unique_ptr skips
// its deleter for null, so a failed look-up needs no case of its own.
struct DestsFree {
  int count;
  void operator()(cups_dest_t* dests) const { Loaded().cupsFreeDests(count, dests); }
};
using Dest = std::unique_ptr<cups_dest_t, DestsFree>;

struct HttpClose {
  void operator()(http_t* http) const { Loaded().httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct InfoFree {
  void operator()(cups_dinfo_t* info) const { Loaded().cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, InfoFree>;

// A connection of its own to the server, not the one libcups keeps for the process.
Connection Connect(const CupsCalls& cups, std::uint32_t timeout_ms) {
  // The time-out bounds only the making of the connection. A later request on it can wait longer,
  // so the look-ups also need AskBounded's deadline.
  return Connection(cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                      cups.cupsEncryption(), 1, static_cast<int>(timeout_ms),
                                      nullptr));
}

// What a question asked in a child process came to.
struct Said {
  enum class Heard { kAnswer, kSilence, kGivenUp };
  // Silence is the starting value, so a failed pipe or fork is reported as silence too.
  Heard heard = Heard::kSilence;
  // May hold part of an answer when `heard` is not kAnswer, so it counts only after that check.
  std::string text;
};

// What `ask` answers, asked in a child process that is killed when it has not answered
// within `timeout_ms` or when the user gives the wait up through `waiter`.
Said AskBounded(PrinterWaiter& waiter, std::uint32_t timeout_ms,
                const std::function<std::string()>& ask) {
  Said said;
  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) return said;
  const pid_t pid = fork();
  if (pid < 0) {
    close(answer[0]);
    close(answer[1]);
    return said;
  }
  if (pid == 0) {
    close(answer[0]);
    // The parent may close its end while the child is still writing; with the signal ignored,
    // write fails and the loop below stops.
    signal(SIGPIPE, SIG_IGN);
    QuietStandardFiles();
    const std::string text = ask();
    // A pipe may take only part of a long answer, so each write resumes where the last one ended.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t count = write(answer[1], text.data() + done, text.size() - done);
      if (count <= 0) break;
      done += static_cast<std::size_t>(count);
    }
    // Skips exit handlers and the flushing of stdio buffers copied from the parent, which would
    // otherwise put the parent's pending output out twice.
    _exit(0);
  }
  // The parent's copy of the write end must go: while it is open, read never reports end of file
  // and even a quick answer would last until the deadline.
  close(answer[1]);
  // One fixed moment for the whole answer: asked at 20,000 with a time-out of 5,000, it stays
  // 25,000 however many pieces arrive.
  const std::uint64_t deadline_ms = waiter.NowMs() + timeout_ms;
  for (bool ended = false; !ended;) {
    pollfd readable{answer[0], POLLIN, 0};
    const PrinterWaiter::Outcome outcome = waiter.WaitForPrinter({&readable, 1}, deadline_ms);
    if (outcome == PrinterWaiter::Outcome::kGivenUp) said.heard = Said::Heard::kGivenUp;
    if (outcome != PrinterWaiter::Outcome::kReady) break;
    // A waiter may come back before the deadline with nothing to read.
    if ((readable.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    char chunk[4096];
    const ssize_t count = read(answer[0], chunk, sizeof chunk);
    // An interrupted read passes the three tests below unchanged and goes round again.
    if (count < 0 && errno != EINTR) break;
    if (count > 0) said.text.append(chunk, static_cast<std::size_t>(count));
    // End of file also comes when the child dies early, so kAnswer says only that the child is
    // done; the callers judge by the text.
    if (count == 0) ended = true;
    if (ended) said.heard = Said::Heard::kAnswer;
  }
  close(answer[0]);
  // Must come before the wait below, which would otherwise hang on a child stuck in libcups.
  if (said.heard != Said::Heard::kAnswer) kill(pid, SIGKILL);
  // Leaves no zombie behind. The loop also ends with ECHILD, when a SIGCHLD handler has already
  // reaped the child.
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return said;
}

// Whether the failure of the last call was the server's answer, not its silence.
bool ServerAnswered(const CupsCalls& cups) {
  // Reads the status of the latest request, so no other libcups call may come between the failure
  // and this one. A status such as IPP_STATUS_ERROR_NOT_FOUND counts as an answer: the queue is
  // then missing, not the server silent.
  const ipp_status_t status = cups.cupsLastError();
  return status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && status != IPP_STATUS_ERROR_INTERNAL;
}

// An option that is absent and one that is empty both come back as an empty string.
std::string Option(const CupsCalls& cups, const cups_dest_t& dest, const char* name) {
  const char* value = cups.cupsGetOption(name, dest.num_options, dest.options);
  return value == nullptr ? std::string() : std::string(value);
}

std::string LastError(const CupsCalls& cups, const char* doing) {
  const char* words = cups.cupsLastErrorString();
  return std::string(doing) + ": " + (words != nullptr && *words ? words : "no reason given");
}

// The words the queue's administrator or printer gave for its state (cupsdisable -r), which
// the queue's list entry does not hold; empty when there are none.
std::string StateMessage(const CupsCalls& cups, http_t* http, const cups_dest_t& dest) {
  const std::string uri = Option(cups, dest, "printer-uri-supported");
  if (uri.empty()) return {};
  ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                    "printer-state-message");
  // cupsDoRequest frees the request itself, so only the response is deleted here. A null response
  // is harmless to the calls below.
  ipp_t* response = cups.cupsDoRequest(http, request, "/");
  std::string message;
  if (ipp_attribute_t* found =
          cups.ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
    // Copied now, because ippDelete frees the text the pointer leads to.
    if (const char* text = cups.ippGetString(found, 0, nullptr)) message = text;
  }
  cups.ippDelete(response);
  return message;
}

// Why `dest` would not take or print a job now; empty when it would.
std::string Problem(const CupsCalls& cups, http_t* http, const cups_dest_t& dest) {
  // An option the server left out matches neither test, so a queue is held back only on an
  // explicit word. Only a queue in trouble costs the second request, for its message.
  const bool rejecting = Option(cups, dest, "printer-is-accepting-jobs") == "false";
  const bool stopped = Option(cups, dest, "printer-state") == "5";
  if (!rejecting && !stopped) return {};
  const std::string message = StateMessage(cups, http, dest);
  const std::string because = message.empty() ? "" : " (" + message + ")";
  // Rejecting wins when both hold: with the message "moved" the answer is "the queue rejects jobs
  // (moved)".
  if (rejecting) return "the queue rejects jobs" + because;
  return "the queue is stopped" + because;
}

// The media `dest` prints on unless told otherwise: the user's or the queue's own default
// (lpoptions, lpadmin -o media=...), then the queue's default as its server reports it (a
// PPD's page size), then the printer's.
std::string DefaultMedia(const CupsCalls& cups, http_t* http, cups_dest_t& dest) {
  // An answer here saves asking the server for the queue's details.
  if (std::string media = Option(cups, dest, "media"); !media.empty()) return media;
  const DestInfo info(cups.cupsCopyDestInfo(http, &dest));
  if (!info) return {};
  if (ipp_attribute_t* media = cups.cupsFindDestDefault(http, &dest, info.get(), CUPS_MEDIA)) {
    // The name belongs to `info`; the returned string is built before `info` is freed.
    if (const char* name = cups.ippGetString(media, 0, nullptr)) return name;
  }
  cups_size_t size{};
  if (cups.cupsGetDestMediaDefault(http, &dest, info.get(), 0, &size)) return size.media;
  return {};
}

// The queues' names, a line each.
std::string NameLines(const CupsCalls& cups, http_t* http) {
  cups_dest_t* dests = nullptr;
  const int count = cups.cupsGetDests2(http, &dests);
  const Dest owned(dests, DestsFree{count});
  std::string lines;
  for (int i = 0; i < count; ++i) {
    // An entry with an instance is a saved set of options for a queue, not a queue of its own, and
    // would repeat the name.
    if (dests[i].instance == nullptr) lines += std::string(dests[i].name) + '\n';
  }
  return lines;
}

// A final newline adds no empty line: "office\na4\n" gives two lines, and "office\na4" gives the
// same two.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

std::string ListOf(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none" : list;
}

}  // namespace

std::string LoadPrintServerLibrary() { return ProcessCups().failure; }

void QuietStandardFiles() {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return;
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, fd);
  close(null);
}

std::string QueueList(std::uint32_t timeout_ms) {
  PlainPrinterWaiter plain;
  // The dereference relies on PlainPrinterWaiter not reporting kGivenUp, the one outcome for which
  // the overload answers nothing.
  return *QueueList(plain, timeout_ms);
}

std::optional<std::string> QueueList(PrinterWaiter& waiter, std::uint32_t timeout_ms) {
  const Said said = AskBounded(waiter, timeout_ms, [timeout_ms] {
    const CupsCalls* cups = Cups();
    if (cups == nullptr) return std::string();
    const Connection http = Connect(*cups, timeout_ms);
    return http ? NameLines(*cups, http.get()) : std::string();
  });
  if (said.heard == Said::Heard::kGivenUp) return std::nullopt;
  // Silence, a library that cannot be loaded and a server without queues all read "none".
  return ListOf(said.heard == Said::Heard::kAnswer ? Lines(said.text) : std::vector<std::string>());
}

QueueFacts LookUpQueue(const std::string& name, PrinterWaiter& waiter, std::uint32_t timeout_ms) {
  // "exists MEDIA", "missing", or nothing when the server did not answer.
  const Said said = AskBounded(waiter, timeout_ms, [&name, timeout_ms] {
    const CupsCalls* cups = Cups();
    if (cups == nullptr) return std::string();
    const Connection http = Connect(*cups, timeout_ms);
    if (!http) return std::string();
    const Dest dest(cups->cupsGetNamedDest(http.get(), name.c_str(), nullptr), DestsFree{1});
    if (!dest) return std::string(ServerAnswered(*cups) ? "missing" : "");
    // The space stays even when the media is empty, and the parser below looks for it.
    return "exists " + DefaultMedia(*cups, http.get(), *dest);
  });
  QueueFacts facts;
  facts.given_up = said.heard == Said::Heard::kGivenUp;
  if (said.heard != Said::Heard::kAnswer) return facts;
  // "exists iso_a4_210x297mm" sets answered and exists, and the media is what follows the first 7
  // characters; "missing" sets answered alone; an empty text sets neither.
  facts.answered = !said.text.empty();
  facts.exists = said.text.starts_with("exists ");
  if (facts.exists) facts.media = said.text.substr(7);
  return facts;
}

DefaultQueueFacts LookUpDefaultQueue(PrinterWaiter& waiter, std::uint32_t timeout_ms) {
  // "queue NAME" and a line of its media, or "none" and the queues' names a line each;
  // nothing when the server did not answer.
  const Said said = AskBounded(waiter, timeout_ms, [timeout_ms] {
    const CupsCalls* cups = Cups();
    if (cups == nullptr) return std::string();
    const Connection http = Connect(*cups, timeout_ms);
    if (!http) return std::string();
    // A null name asks for the default destination.
    const Dest dest(cups->cupsGetNamedDest(http.get(), nullptr, nullptr), DestsFree{1});
    if (!dest) return "none\n" + NameLines(*cups, http.get());
    return "queue " + std::string(dest->name) + "\n" + DefaultMedia(*cups, http.get(), *dest);
  });
  DefaultQueueFacts found;
  found.given_up = said.heard == Said::Heard::kGivenUp;
  std::vector<std::string> lines = Lines(said.text);
  if (said.heard != Said::Heard::kAnswer || lines.empty()) return found;
  if (lines.front().starts_with("queue ")) {
    found.queue = lines.front().substr(6);
    // "queue office\n" without media splits into one line, so the media stays empty while the
    // queue still counts as answered and existing.
    found.facts = {true, true, lines.size() > 1 ? lines[1] : std::string()};
    return found;
  }
  // Drops the "none" tag, leaving the queues' names.
  lines.erase(lines.begin());
  found.queue_list = ListOf(lines);
  return found;
}

std::string PrintPdf(const std::string& queue, const std::string& title, int fd,
                     std::uint32_t timeout_ms, const std::function<void(int job)>& created) {
  const CupsCalls* found = Cups();
  if (found == nullptr) return ProcessCups().failure;
  const CupsCalls& cups = *found;
  const Connection http = Connect(cups, timeout_ms);
  if (!http) return "cannot reach the print server " + std::string(cups.cupsServer());
  const Dest dest(cups.cupsGetNamedDest(http.get(), queue.c_str(), nullptr), DestsFree{1});
  if (!dest && !ServerAnswered(cups)) return LastError(cups, "the print server did not answer");
  if (!dest) return "the queue does not exist; printers here: " + QueueList(timeout_ms);
  if (std::string problem = Problem(cups, http.get(), *dest); !problem.empty()) return problem;
  const DestInfo info(cups.cupsCopyDestInfo(http.get(), dest.get()));
  if (!info) return LastError(cups, "cannot ask the queue");
  int job = 0;
  // The IPP success codes end at this one, so a greater status is an error.
  if (cups.cupsCreateDestJob(http.get(), dest.get(), info.get(), &job, title.c_str(), 0, nullptr) >
      IPP_STATUS_OK_EVENTS_COMPLETE) {
    return LastError(cups, "the queue refused the job");
  }
  // Told before the document is sent, so that the caller already has the number for CancelJob if a
  // later step fails.
  created(job);
  // The 1 marks this as the job's last document.
  if (cups.cupsStartDestDocument(http.get(), dest.get(), info.get(), job, title.c_str(),
                                 CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
    return LastError(cups, "the queue refused the document");
  }
  char buffer[kChunk];
  off_t at = 0;
  for (;;) {
    // Reads at its own offset, so the document starts at byte 0 wherever the descriptor stands,
    // and that position is not moved.
    const ssize_t count = pread(fd, buffer, sizeof buffer, at);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    if (cups.cupsWriteRequestData(http.get(), buffer, static_cast<std::size_t>(count)) !=
        HTTP_STATUS_CONTINUE) {
      return LastError(cups, "sending the document failed");
    }
    at += count;
  }
  // The server's verdict on the whole document comes only here, after the last chunk.
  if (cups.cupsFinishDestDocument(http.get(), dest.get(), info.get()) >
      IPP_STATUS_OK_EVENTS_COMPLETE) {
    return LastError(cups, "the queue did not take the document");
  }
  return {};
}

Cancelled CancelJob(const std::string& queue, int job, PrinterWaiter& waiter,
                    std::uint32_t timeout_ms) {
  // Capturing by reference is fine: AskBounded is done with the lambda before it returns.
  const Said said = AskBounded(waiter, timeout_ms, [&] {
    const CupsCalls* cups = Cups();
    if (cups == nullptr) return std::string();
    const Connection http = Connect(*cups, timeout_ms);
    const bool done = http && cups->cupsCancelJob2(http.get(), queue.c_str(), job, 0) <=
                                  IPP_STATUS_OK_EVENTS_COMPLETE;
    return std::string(done ? "cancelled" : "");
  });
  if (said.heard == Said::Heard::kGivenUp) return Cancelled::kGivenUp;
  // kNo means only that no cancellation was confirmed: the server may have refused, been out of
  // reach or stayed silent.
  return said.heard == Said::Heard::kAnswer && said.text == "cancelled" ? Cancelled::kYes
                                                                        : Cancelled::kNo;
}

}  // namespace host
