#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

// The print queues of the CUPS server this machine prints to (CUPS_SERVER, the client
// configuration, else the local cupsd). Every call here may wait on the server, so those made
// while printing run in a child process that the time-out can stop.

// The queues' names, in the server's order.
std::vector<std::string> QueueNames();
// "office, a4" or "none", for messages.
std::string QueueList();
// The default destination (lpoptions, LPDEST, PRINTER or the server's), if there is one.
std::optional<std::string> DefaultQueue();

// A queue as it is at start-up: whether it takes jobs is asked at each job.
struct QueueFacts {
  bool exists = false;
  // The media it prints on unless told otherwise, by its PWG name (iso_a4_210x297mm); empty
  // when it does not say.
  std::string media;
};
QueueFacts LookUpQueue(const std::string& name);

// Prints the PDF that `fd` holds (read from its start) on `queue` as one job titled `title`.
// `created` is told the job's number as soon as the server has made it. Answers an empty
// string, or the server's reason the job could not be printed.
std::string PrintPdf(const std::string& queue, const std::string& title, int fd,
                     const std::function<void(int job)>& created);

// Cancels a job that was made but not finished; false when the server refused.
bool CancelJob(const std::string& queue, int job);

}  // namespace host
