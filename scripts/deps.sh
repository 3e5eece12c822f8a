# Sourced by the set-up scripts: makes sure the Debian packages that the
# build needs are there, installing missing ones when running as root.
# (libjansson-dev: the JSON of the C sample host, examples/c-host.)
qz_packages="cmake make g++ libsqlite3-dev zlib1g-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev libcli11-dev default-jdk-headless pkgconf python3 libjansson-dev"
# qz studio: its HTTP server, and the browser its test and scripts/screenshots drive.
qz_packages="$qz_packages libcpp-httplib-dev chromium"
# The fuzzers (scripts/fuzz) also need clang and its libFuzzer runtime.
qz_fuzz_packages="clang-14 libclang-rt-14-dev"

qz_install_deps() {
  missing=""
  for p in $qz_packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "installing:$missing" >&2
    apt-get update -qq >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >&2
  else
    echo "missing Debian packages:$missing (run as root to install them)" >&2
    return 1
  fi
}

qz_jobs() { nproc 2>/dev/null || echo 2; }
