#include "studio/server.h"

#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "studio/host_process.h"
#include "studio/page_files.h"
#include "studio/request_line.h"
#include "studio/sample_library.h"

namespace qz::studio {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxBody = 1 << 20;  // 1 MiB
constexpr time_t kKeepAliveSeconds = 1;  // an idle connection holds up shutdown no longer
constexpr time_t kReadWriteSeconds = 2;

// Every page response: nothing from outside, inline styles allowed.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

// Content types of the page's files, by extension.
struct ContentType {
  std::string_view extension;
  const char* type;
};
constexpr ContentType kContentTypes[] = {
    {".html", "text/html; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"}, {".json", "application/json"},
    {".svg", "image/svg+xml"},
};

const char* content_type_of(std::string_view path) {
  // Only the end of the path is compared: "/protocol.json" ends in "son", not ".js", so it goes on
  // to match ".json".
  for (const ContentType& c : kContentTypes)
    if (path.size() >= c.extension.size() && path.substr(path.size() - c.extension.size()) == c.extension)
      return c.type;
  return "application/octet-stream";
}

// URL paths that serve another page file.
std::string_view page_path(std::string_view path) {
  if (path == "/") return "/index.html";
  if (path == "/favicon.ico") return "/icon.svg";
  return path;
}

// The methods a path answers, or "" for a path the studio does not serve.
std::string allowed_methods(std::string_view path) {
  // These answers must agree with the handlers that route() registers, since they decide between
  // 404 and 405 and fill the Allow header.
  if (path == "/call") return "POST";
  if (path == "/session") return "GET, HEAD, POST";
  if (page_file(page_path(path))) return "GET, HEAD";
  return "";
}

// The texts of the refusals that cpp-httplib answers by itself.
struct StatusText {
  int status;
  const char* text;
};
// The 413 text states the value of kMaxBody in words, so the two have to change together.
constexpr StatusText kStatusTexts[] = {
    {400, "studio: the request is not valid HTTP"},
    {404, "studio: no such path"},
    {413, "studio: the request body is over 1 MiB"},
    {414, "studio: the request path is too long"},
};

const char* status_text(int status) {
  for (const StatusText& s : kStatusTexts)
    if (s.status == status) return s.text;
  return "studio: the request failed";
}

// The texts may quote what the client sent (a path, an Origin), which need
// not be UTF-8: such bytes become U+FFFD.
void answer_error(httplib::Response& res, int status, const std::string& text, const char* code = "bad-request") {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  nlohmann::json body = {{"error", text}, {"code", code}};
  // Without `replace`, dump() would throw on bytes that are not UTF-8.
  res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
  // The casts matter too: tolower is undefined for the negative values a plain char can hold.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The media type of a Content-Type value, without its parameters.
std::string_view media_type(std::string_view value) {
  // Without a ';' find gives npos and the whole value is kept; "application/json; charset=utf-8"
  // becomes "application/json".
  value = value.substr(0, value.find(';'));
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return value;
}

fs::path make_folder(const std::string& keep) {
  std::error_code ec;
  if (!keep.empty()) {
    fs::path dir = fs::absolute(keep);
    // A folder that exists already is no error here, so a kept folder can be used again.
    fs::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot make " + dir.string() + ": " + ec.message());
    return dir;
  }
  std::string pattern = (fs::temp_directory_path(ec) / "qz-studio.XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so `pattern` holds the real path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

}  // namespace

Studio::Studio(Options options) : options_(std::move(options)), setup_(checked(options_.setup)) {
  folder_ = make_folder(options_.keep);
  try {
    prepare_library(options_.qz, folder_, setup_);
    start_child();
    server_ = std::make_unique<httplib::Server>();
    route();
    // Port 0 lets the system choose a free port. Binding here rather than in serve() means port_
    // is known before the first request, and refused() needs it to judge Host and Origin.
    port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                               : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options_.port));
  } catch (...) {
    // The destructor does not run when the constructor throws, so its cleanup is repeated here.
    // The child is stopped before its folder is removed, and a folder named by `keep` stays.
    child_.reset();
    std::error_code ec;
    if (options_.keep.empty()) fs::remove_all(folder_, ec);
    throw;
  }
}

Studio::~Studio() {
  stop();
  {
    // A call waiting in exchange() holds this lock, but stop() has just set the flag that makes it
    // give up.
    std::lock_guard lock(session_mutex_);
    child_.reset();
  }
  std::error_code ec;
  if (options_.keep.empty()) fs::remove_all(folder_, ec);
}

// A stop() that came before serve() is remembered in stopping_, so this then returns false without
// listening.
bool Studio::serve() { return !stopping_ && server_->listen_after_bind(); }

void Studio::stop() {
  // The flag is set first so that handlers waiting on the child can return; the server's listening
  // call ends only once its worker threads have finished.
  stopping_ = true;
  server_->stop();
}

int Studio::session_pid() {
  // This can block for as long as a running exchange or switch takes. The answer is -1 while no
  // child is held.
  std::lock_guard lock(session_mutex_);
  return child_ ? child_->pid() : -1;
}

void Studio::start_child() {
  // The new process starts before the assignment drops an old one, so switch_setup() empties
  // child_ beforehand. When starting throws, child_ keeps what it had. Request handlers call this
  // with session_mutex_ held.
  child_ = std::make_unique<HostProcess>(std::vector<std::string>{options_.qz, "host"},
                                         environment(setup_, folder_, process_environment()));
}

void Studio::route() {
  server_->set_payload_max_length(kMaxBody);
  server_->set_tcp_nodelay(true);  // one small answer per request: no waiting for more to send
  server_->set_keep_alive_timeout(kKeepAliveSeconds);
  server_->set_read_timeout(kReadWriteSeconds);
  server_->set_write_timeout(kReadWriteSeconds);
  // cpp-httplib uses the first registered pattern that matches, so the exact paths must come
  // before the ".*" handlers of the same method.
  server_->Post("/call", [this](const httplib::Request& req, httplib::Response& res) { call(req, res); });
  server_->Post("/session", [this](const httplib::Request& req, httplib::Response& res) { switch_setup(req, res); });
  server_->Get("/session", [this](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(session_mutex_);
    res.set_header("Cache-Control", "no-store");
    res.set_content(to_json(setup_).dump(), "application/json");
  });
  // cpp-httplib sends HEAD requests to the Get handlers as well, which is why the Allow lists name
  // both.
  server_->Get(".*", [](const httplib::Request& req, httplib::Response& res) {
    std::string_view path = page_path(req.path);
    std::optional<std::string_view> file = page_file(path);
    if (!file) {
      // Having no page file does not mean the path is unknown: GET /call ends here with 405 and
      // "Allow: POST".
      std::string allowed = allowed_methods(req.path);
      if (allowed.empty()) return answer_error(res, 404, "studio: no such path: " + req.path);
      res.set_header("Allow", allowed);
      return answer_error(res, 405, "studio: " + req.method + " is not allowed on " + req.path);
    }
    res.set_header("Content-Security-Policy", kContentSecurityPolicy);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    // A browser may store the file but must ask again before using it, so an old copy does not
    // hide a newly built page.
    res.set_header("Cache-Control", "no-cache");
    res.set_content(std::string(*file), content_type_of(path));
  });
  // Every other method and path: 405 where the path is served, else 404.
  httplib::Server::Handler other = [](const httplib::Request& req, httplib::Response& res) {
    std::string allowed = allowed_methods(req.path);
    if (allowed.empty()) return answer_error(res, 404, "studio: no such path: " + req.path);
    res.set_header("Allow", allowed);
    answer_error(res, 405, "studio: " + req.method + " is not allowed on " + req.path);
  };
  server_->Post(".*", other);
  server_->Put(".*", other);
  server_->Patch(".*", other);
  server_->Delete(".*", other);
  server_->Options(".*", other);
  httplib::Server::HandlerWithResponse on_error = [](const httplib::Request&, httplib::Response& res) {
    // The library also runs this for error responses that handlers made, so a body that is already
    // there must be kept.
    if (res.body.empty()) answer_error(res, res.status, status_text(res.status));
    return httplib::Server::HandlerResponse::Handled;
  };
  server_->set_error_handler(on_error);
}

// On true the response is already filled in, and the caller must return without touching it.
bool Studio::refused(const httplib::Request& req, httplib::Response& res) const {
  std::string port = std::to_string(port_);
  std::string host = req.get_header_value("Host");
  // The port is part of the match: with port 8123, "LOCALHOST:8123" passes and a bare "localhost"
  // does not.
  if (host != "127.0.0.1:" + port && !equals_ignoring_case(host, "localhost:" + port)) {
    answer_error(res, 403, "studio: refused: Host must be 127.0.0.1:" + port + " or localhost:" + port);
    return true;
  }
  // Clients other than browsers often send no Origin, so a missing one passes; one that is sent
  // must match.
  if (req.has_header("Origin")) {
    std::string origin = req.get_header_value("Origin");
    if (origin != "http://127.0.0.1:" + port && !equals_ignoring_case(origin, "http://localhost:" + port)) {
      answer_error(res, 403, "studio: refused: Origin " + origin + " is not the studio's own");
      return true;
    }
  }
  // Browsers send this type across origins only after an OPTIONS preflight, which route() answers
  // with an error and no permission headers.
  if (!equals_ignoring_case(media_type(req.get_header_value("Content-Type")), "application/json")) {
    answer_error(res, 415, "studio: refused: Content-Type must be application/json");
    return true;
  }
  return false;
}

void Studio::call(const httplib::Request& req, httplib::Response& res) {
  if (refused(req, res)) return;
  // A body sent with its line feeds would reach the child as several requests, and later calls
  // would then read answers that are not theirs.
  std::string line = request_line(req.body);
  std::lock_guard lock(session_mutex_);
  try {
    // child_ is empty after an earlier child ended or after a switch that failed once the old
    // child was stopped.
    if (!child_) start_child();
  } catch (const std::exception& e) {
    return answer_error(res, 500, std::string("studio: cannot start qz host: ") + e.what(), "internal");
  }
  std::optional<std::string> answer = child_->exchange(line, &stopping_);
  if (!answer) {
    // During a stop the child may well be alive, so it is left for the destructor to end.
    if (stopping_) return answer_error(res, 503, "studio: stopping", "internal");
    // The request is not sent again, since the child may have acted on it before it ended.
    child_.reset();
    std::cerr << "studio: qz host ended; the next call starts a new session\n";
    return answer_error(res, 502, "studio: qz host ended; the next call starts a new session", "internal");
  }
  res.set_header("Cache-Control", "no-store");
  // The child's line goes out unparsed, so an error the core reports inside it still has HTTP
  // status 200.
  res.set_content(*answer, "application/json");
}

void Studio::switch_setup(const httplib::Request& req, httplib::Response& res) {
  if (refused(req, res)) return;
  // With the last argument false, parse() returns a discarded value for bad JSON instead of
  // throwing.
  nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
  if (body.is_discarded()) return answer_error(res, 400, "studio: the set-up is not valid JSON");
  std::lock_guard lock(session_mutex_);
  Setup next;
  try {
    next = setup_from_json(body, setup_);
  } catch (const std::invalid_argument& e) {
    return answer_error(res, 400, std::string("studio: ") + e.what(), "bad-argument");
  }
  try {
    // This runs while the old child is still in place: if the library cannot be made, the old
    // session and set-up carry on unchanged.
    prepare_library(options_.qz, folder_, next);
    child_.reset();  // the old environment's session ends before the new one starts
    // start_child() reads setup_, so it is assigned first. If the start then fails, the new set-up
    // stays and the next call tries to start a child with it.
    setup_ = next;
    start_child();
  } catch (const std::exception& e) {
    return answer_error(res, 500, std::string("studio: cannot switch: ") + e.what(), "internal");
  }
  res.set_header("Cache-Control", "no-store");
  res.set_content(to_json(setup_).dump(), "application/json");
}

}  // namespace qz::studio
