// The studio's HTTP server: the page, and one session of the core shared by
// every client of /call.
//
// Routes (anything else answers 404, another method 405):
//   GET  /, /index.html, the page's files    the page, embedded at build time
//   GET  /protocol.json                      the protocol schema the page reads
//   GET  /favicon.ico                        the page's icon
//   POST /call                               one request of the JSON protocol;
//                                            answers the session's response, 200
//                                            also when the core answers an error
//   GET  /session, POST /session             the set-up; POST switches it
//
// The session is a child `qz host` over the sample library, started with
// the set-up's environment; switching the set-up stops it and starts
// another. Calls are serialized: one exchange with the child at a time, in
// the order they take the lock.
//
// The server listens on 127.0.0.1 only and serves only itself: the POSTs
// are refused unless Host is 127.0.0.1:PORT or localhost:PORT, Origin is
// absent or the studio's own, and Content-Type is application/json; a body
// over 1 MiB answers 413. So no other web page, and no host name rebound to
// 127.0.0.1, reaches the session, which can open files and run SQL.
// HTTP-level refusals answer 4xx with {"error": TEXT, "code": "bad-request"}.

#ifndef QZ_STUDIO_SERVER_H_
#define QZ_STUDIO_SERVER_H_

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "studio/setup.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace qz::studio {

class HostProcess;

struct Options {
  int port = 0;       // 0: any free port
  Setup setup;        // the first set-up
  std::string keep;   // the library folder to use and keep; empty: a temporary one
  std::string qz;     // the qz command, which runs `qz host` and `qz sample`
};

class Studio {
 public:
  // Makes the library folder and the sample library, starts the child and
  // binds the port. Throws std::runtime_error (std::invalid_argument for a
  // bad set-up) when any of it fails; nothing is left behind then.
  explicit Studio(Options options);
  // Stops the child and removes a temporary library folder.
  ~Studio();
  Studio(const Studio&) = delete;
  Studio& operator=(const Studio&) = delete;

  int port() const { return port_; }
  const std::filesystem::path& folder() const { return folder_; }
  bool keeps_folder() const { return !options_.keep.empty(); }
  // The process id of the current `qz host`, or -1 when none runs (for
  // tests and diagnostics).
  int session_pid();

  // Serves until stop(); answers false when the server could not listen.
  bool serve();
  // Makes serve() return soon: waiting calls give up, open connections
  // are closed. Any thread may call it (a signal handler may not).
  void stop();

 private:
  void route();
  void call(const httplib::Request& req, httplib::Response& res);
  void switch_setup(const httplib::Request& req, httplib::Response& res);
  bool refused(const httplib::Request& req, httplib::Response& res) const;
  void start_child();

  Options options_;
  std::filesystem::path folder_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;

  std::atomic<bool> stopping_{false};
  std::mutex session_mutex_;  // guards setup_ and child_
  Setup setup_;
  std::unique_ptr<HostProcess> child_;
};

}  // namespace qz::studio

#endif  // QZ_STUDIO_SERVER_H_
