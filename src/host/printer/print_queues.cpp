#include "host/printer/print_queues.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

namespace host {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

struct DestsFree {
  int count;
  void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};
using Dest = std::unique_ptr<cups_dest_t, DestsFree>;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct InfoFree {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, InfoFree>;

// A connection of its own to the server, not the one libcups keeps for the process.
Connection Connect(std::uint32_t timeout_ms) {
  return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 static_cast<int>(timeout_ms), nullptr));
}

// What `ask` answers, asked in a child process that is killed when it has not answered
// within `timeout_ms`: libcups goes on waiting for a server that accepts a connection and
// then says nothing. nullopt when there was no answer.
std::optional<std::string> AskBounded(std::uint32_t timeout_ms,
                                      const std::function<std::string()>& ask) {
  int answer[2];
  if (pipe2(answer, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) {
    close(answer[0]);
    close(answer[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    close(answer[0]);
    signal(SIGPIPE, SIG_IGN);
    QuietStandardFiles();
    const std::string said = ask();
    for (std::size_t done = 0; done < said.size();) {
      const ssize_t count = write(answer[1], said.data() + done, said.size() - done);
      if (count <= 0) break;
      done += static_cast<std::size_t>(count);
    }
    _exit(0);
  }
  close(answer[1]);
  std::string said;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd readable{answer[0], POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    char chunk[4096];
    const ssize_t count = read(answer[0], chunk, sizeof chunk);
    if (count > 0) said.append(chunk, static_cast<std::size_t>(count));
    if (count == 0) ended = true;
  }
  close(answer[0]);
  if (!ended) kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (!ended) return std::nullopt;
  return said;
}

// Whether the failure of the last call was the server's answer, not its silence.
bool ServerAnswered() {
  const ipp_status_t status = cupsLastError();
  return status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE && status != IPP_STATUS_ERROR_INTERNAL;
}

std::string Option(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value == nullptr ? std::string() : std::string(value);
}

std::string LastError(const char* doing) {
  const char* words = cupsLastErrorString();
  return std::string(doing) + ": " + (words != nullptr && *words ? words : "no reason given");
}

// The words the queue's administrator or printer gave for its state (cupsdisable -r), which
// the queue's list entry does not hold; empty when there are none.
std::string StateMessage(http_t* http, const cups_dest_t& dest) {
  const std::string uri = Option(dest, "printer-uri-supported");
  if (uri.empty()) return {};
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-state-message");
  ipp_t* response = cupsDoRequest(http, request, "/");
  std::string message;
  if (ipp_attribute_t* found = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
    if (const char* text = ippGetString(found, 0, nullptr)) message = text;
  }
  ippDelete(response);
  return message;
}

// Why `dest` would not take or print a job now; empty when it would.
std::string Problem(http_t* http, const cups_dest_t& dest) {
  const bool rejecting = Option(dest, "printer-is-accepting-jobs") == "false";
  const bool stopped = Option(dest, "printer-state") == "5";
  if (!rejecting && !stopped) return {};
  const std::string message = StateMessage(http, dest);
  const std::string because = message.empty() ? "" : " (" + message + ")";
  if (rejecting) return "the queue rejects jobs" + because;
  return "the queue is stopped" + because;
}

// The media `dest` prints on unless told otherwise: the user's or the queue's own default
// (lpoptions, lpadmin -o media=...), then the queue's default as its server reports it (a
// PPD's page size), then the printer's.
std::string DefaultMedia(http_t* http, cups_dest_t& dest) {
  if (std::string media = Option(dest, "media"); !media.empty()) return media;
  const DestInfo info(cupsCopyDestInfo(http, &dest));
  if (!info) return {};
  if (ipp_attribute_t* media = cupsFindDestDefault(http, &dest, info.get(), CUPS_MEDIA)) {
    if (const char* name = ippGetString(media, 0, nullptr)) return name;
  }
  cups_size_t size{};
  if (cupsGetDestMediaDefault(http, &dest, info.get(), 0, &size)) return size.media;
  return {};
}

}  // namespace

void QuietStandardFiles() {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return;
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, fd);
  close(null);
}

std::vector<std::string> QueueNames(std::uint32_t timeout_ms) {
  // A line a name.
  const std::optional<std::string> said = AskBounded(timeout_ms, [timeout_ms] {
    const Connection http = Connect(timeout_ms);
    if (!http) return std::string();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    const Dest owned(dests, DestsFree{count});
    std::string lines;
    for (int i = 0; i < count; ++i) {
      if (dests[i].instance == nullptr) lines += std::string(dests[i].name) + '\n';
    }
    return lines;
  });
  std::vector<std::string> names;
  if (!said) return names;
  for (std::size_t at = 0; at < said->size();) {
    const std::size_t end = said->find('\n', at);
    names.push_back(said->substr(at, end - at));
    at = end + 1;
  }
  return names;
}

std::string QueueList(std::uint32_t timeout_ms) {
  std::string list;
  for (const std::string& name : QueueNames(timeout_ms)) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "none" : list;
}

std::optional<std::string> DefaultQueue(std::uint32_t timeout_ms) {
  std::optional<std::string> name = AskBounded(timeout_ms, [timeout_ms] {
    const Connection http = Connect(timeout_ms);
    if (!http) return std::string();
    const Dest dest(cupsGetNamedDest(http.get(), nullptr, nullptr), DestsFree{1});
    return dest ? std::string(dest->name) : std::string();
  });
  if (!name || name->empty()) return std::nullopt;
  return name;
}

QueueFacts LookUpQueue(const std::string& name, std::uint32_t timeout_ms) {
  // "exists MEDIA", "missing", or nothing when the server did not answer.
  const std::optional<std::string> said = AskBounded(timeout_ms, [&name, timeout_ms] {
    const Connection http = Connect(timeout_ms);
    if (!http) return std::string();
    const Dest dest(cupsGetNamedDest(http.get(), name.c_str(), nullptr), DestsFree{1});
    if (!dest) return std::string(ServerAnswered() ? "missing" : "");
    return "exists " + DefaultMedia(http.get(), *dest);
  });
  QueueFacts facts;
  facts.answered = said && !said->empty();
  facts.exists = said && said->starts_with("exists ");
  if (facts.exists) facts.media = said->substr(7);
  return facts;
}

std::string PrintPdf(const std::string& queue, const std::string& title, int fd,
                     std::uint32_t timeout_ms, const std::function<void(int job)>& created) {
  const Connection http = Connect(timeout_ms);
  if (!http) return "cannot reach the print server " + std::string(cupsServer());
  const Dest dest(cupsGetNamedDest(http.get(), queue.c_str(), nullptr), DestsFree{1});
  if (!dest && !ServerAnswered()) return LastError("the print server did not answer");
  if (!dest) return "the queue does not exist; printers here: " + QueueList(timeout_ms);
  if (std::string problem = Problem(http.get(), *dest); !problem.empty()) return problem;
  const DestInfo info(cupsCopyDestInfo(http.get(), dest.get()));
  if (!info) return LastError("cannot ask the queue");
  int job = 0;
  if (cupsCreateDestJob(http.get(), dest.get(), info.get(), &job, title.c_str(), 0, nullptr) >
      IPP_STATUS_OK_EVENTS_COMPLETE) {
    return LastError("the queue refused the job");
  }
  created(job);
  if (cupsStartDestDocument(http.get(), dest.get(), info.get(), job, title.c_str(), CUPS_FORMAT_PDF,
                            0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
    return LastError("the queue refused the document");
  }
  char buffer[kChunk];
  off_t at = 0;
  for (;;) {
    const ssize_t count = pread(fd, buffer, sizeof buffer, at);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    if (cupsWriteRequestData(http.get(), buffer, static_cast<std::size_t>(count)) !=
        HTTP_STATUS_CONTINUE) {
      return LastError("sending the document failed");
    }
    at += count;
  }
  if (cupsFinishDestDocument(http.get(), dest.get(), info.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    return LastError("the queue did not take the document");
  }
  return {};
}

bool CancelJob(const std::string& queue, int job, std::uint32_t timeout_ms) {
  return AskBounded(timeout_ms, [&] {
           const Connection http = Connect(timeout_ms);
           const bool done = http && cupsCancelJob2(http.get(), queue.c_str(), job, 0) <=
                                         IPP_STATUS_OK_EVENTS_COMPLETE;
           return std::string(done ? "cancelled" : "");
         }) == "cancelled";
}

}  // namespace host
