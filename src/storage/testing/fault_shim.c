/*
** fault_shim: an LD_PRELOAD library that makes file calls fail on cue, for
** the storage fault tests (fault_sweep_test.py, storage_faults_test.py).
**
** Only calls on files under one directory count: open, rename and unlink by
** their path; write, pwrite, fsync, fdatasync and ftruncate by a descriptor
** that a counted open returned. Counted calls are numbered from 1 in the
** order they happen, so a scripted session makes the same calls in the same
** order each run, and call N can be made to fail. A failing call does
** nothing and returns -1 with errno set. Settings, read once at load:
**
**   QZ_FAULT_DIR    the directory (without it nothing counts)
**   QZ_FAULT_AT     the number of the first call that fails (none when unset or 0)
**   QZ_FAULT_COUNT  how many counted calls fail from there on (1)
**   QZ_FAULT_ERRNO  EIO, ENOSPC, EACCES or EROFS (EIO)
**   QZ_FAULT_CALLS  the kinds of call that count, comma-separated, of
**                   open, write, fsync, rename, unlink, truncate (all)
**   QZ_FAULT_MATCH  only paths that contain this text count (all)
**   QZ_FAULT_OFF    a path: while a file exists there nothing fails (calls
**                   still count), so a test can clear a lasting fault
**   QZ_FAULT_TRACE  a file that gets one line per counted call:
**                   "N KIND PATH", with " failed" when it failed
**
** One thread at a time is assumed, as the core's host runs.
*/

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

enum kind { K_OPEN, K_WRITE, K_FSYNC, K_RENAME, K_UNLINK, K_TRUNCATE, K_COUNT };
static const char* const kind_names[K_COUNT] = {"open", "write", "fsync", "rename", "unlink", "truncate"};

#define MAX_FDS 4096

static struct {
  int ready;
  char dir[4096];
  size_t dir_len;
  long at, count;
  int error;
  int kinds[K_COUNT];
  const char* match;
  const char* off;
  int trace_fd;
  long calls;
  char fd_path[MAX_FDS][256]; /* the path of each counted descriptor; "" when none */
} shim;

static void* real(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (f == NULL) abort();
  return f;
}

/* The next definition of a function, that is libc's; stored through a
** cast of the pointer's address, as dlsym's manual page does. */
#define REAL(ret, name, params) \
  static ret(*real_##name) params = NULL; \
  if (real_##name == NULL) *(void**)(&real_##name) = real(#name)

static int error_named(const char* name) {
  if (name == NULL || strcmp(name, "EIO") == 0) return EIO;
  if (strcmp(name, "ENOSPC") == 0) return ENOSPC;
  if (strcmp(name, "EACCES") == 0) return EACCES;
  if (strcmp(name, "EROFS") == 0) return EROFS;
  return EIO;
}

__attribute__((constructor)) static void shim_init(void) {
  const char* dir = getenv("QZ_FAULT_DIR");
  const char* calls = getenv("QZ_FAULT_CALLS");
  const char* trace = getenv("QZ_FAULT_TRACE");
  shim.trace_fd = -1;
  if (dir == NULL || *dir == '\0' || strlen(dir) >= sizeof shim.dir) return;
  strcpy(shim.dir, dir);
  shim.dir_len = strlen(dir);
  while (shim.dir_len > 1 && shim.dir[shim.dir_len - 1] == '/') shim.dir[--shim.dir_len] = '\0';
  shim.at = getenv("QZ_FAULT_AT") ? atol(getenv("QZ_FAULT_AT")) : 0;
  shim.count = getenv("QZ_FAULT_COUNT") ? atol(getenv("QZ_FAULT_COUNT")) : 1;
  shim.error = error_named(getenv("QZ_FAULT_ERRNO"));
  for (int k = 0; k < K_COUNT; ++k) shim.kinds[k] = calls == NULL || strstr(calls, kind_names[k]) != NULL;
  shim.match = getenv("QZ_FAULT_MATCH");
  shim.off = getenv("QZ_FAULT_OFF");
  if (trace != NULL) {
    REAL(int, open, (const char*, int, ...));
    shim.trace_fd = real_open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  shim.ready = 1;
}

/* Whether `path` lies under the directory (relative paths from the working directory). */
static int watched(const char* path) {
  if (!shim.ready || path == NULL) return 0;
  char full[4096];
  if (path[0] != '/') {
    if (getcwd(full, sizeof full) == NULL) return 0;
    size_t n = strlen(full);
    if (n + 1 + strlen(path) >= sizeof full) return 0;
    full[n] = '/';
    strcpy(full + n + 1, path);
    path = full;
  }
  if (strncmp(path, shim.dir, shim.dir_len) != 0) return 0;
  if (path[shim.dir_len] != '/' && path[shim.dir_len] != '\0') return 0;
  return shim.match == NULL || strstr(path, shim.match) != NULL;
}

static void trace(long n, enum kind k, const char* path, int failed) {
  if (shim.trace_fd < 0) return;
  char line[4400];
  int len = snprintf(line, sizeof line, "%ld %s %s%s\n", n, kind_names[k], path, failed ? " failed" : "");
  if (len <= 0) return;
  if ((size_t)len >= sizeof line) len = (int)sizeof line - 1;
  REAL(ssize_t, write, (int, const void*, size_t));
  if (real_write(shim.trace_fd, line, (size_t)len) < 0) return;
}

/* Counts a call on a watched path; returns whether it must fail. */
static int counted(enum kind k, const char* path) {
  if (!shim.kinds[k]) return 0;
  long n = ++shim.calls;
  int fail = shim.at > 0 && n >= shim.at && n < shim.at + shim.count;
  if (fail && shim.off != NULL) {
    struct stat s;
    if (stat(shim.off, &s) == 0) fail = 0;
  }
  trace(n, k, path, fail);
  if (fail) errno = shim.error;
  return fail;
}

static const char* fd_path(int fd) {
  if (!shim.ready || fd < 0 || fd >= MAX_FDS || shim.fd_path[fd][0] == '\0') return NULL;
  return shim.fd_path[fd];
}

static void track(int fd, const char* path) {
  if (fd < 0 || fd >= MAX_FDS) return;
  snprintf(shim.fd_path[fd], sizeof shim.fd_path[fd], "%s", path);
}

static int fd_fails(enum kind k, int fd) {
  const char* path = fd_path(fd);
  return path != NULL && counted(k, path);
}

static mode_t mode_of(int flags, va_list ap) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(ap, int) : 0;
}

#define OPEN_BODY(real_call)                                \
  int is_watched = watched(path);                           \
  if (is_watched && counted(K_OPEN, path)) return -1;       \
  int fd = real_call;                                       \
  if (fd >= 0 && fd < MAX_FDS) {                            \
    if (is_watched) track(fd, path);                        \
    else shim.fd_path[fd][0] = '\0';                        \
  }                                                         \
  return fd

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  REAL(int, open, (const char*, int, ...));
  OPEN_BODY(real_open(path, flags, mode));
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  REAL(int, open64, (const char*, int, ...));
  OPEN_BODY(real_open64(path, flags, mode));
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  REAL(int, openat, (int, const char*, int, ...));
  if (dirfd != AT_FDCWD && path[0] != '/') return real_openat(dirfd, path, flags, mode);
  OPEN_BODY(real_openat(dirfd, path, flags, mode));
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  mode_t mode = mode_of(flags, ap);
  va_end(ap);
  REAL(int, openat64, (int, const char*, int, ...));
  if (dirfd != AT_FDCWD && path[0] != '/') return real_openat64(dirfd, path, flags, mode);
  OPEN_BODY(real_openat64(dirfd, path, flags, mode));
}

int __open_2(const char* path, int flags) {
  REAL(int, __open_2, (const char*, int));
  OPEN_BODY(real___open_2(path, flags));
}

int __open64_2(const char* path, int flags) {
  REAL(int, __open64_2, (const char*, int));
  OPEN_BODY(real___open64_2(path, flags));
}

int close(int fd) {
  REAL(int, close, (int));
  if (fd >= 0 && fd < MAX_FDS) shim.fd_path[fd][0] = '\0';
  return real_close(fd);
}

ssize_t write(int fd, const void* buf, size_t n) {
  REAL(ssize_t, write, (int, const void*, size_t));
  if (fd_fails(K_WRITE, fd)) return -1;
  return real_write(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  REAL(ssize_t, pwrite, (int, const void*, size_t, off_t));
  if (fd_fails(K_WRITE, fd)) return -1;
  return real_pwrite(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
  REAL(ssize_t, pwrite64, (int, const void*, size_t, off64_t));
  if (fd_fails(K_WRITE, fd)) return -1;
  return real_pwrite64(fd, buf, n, at);
}

int fsync(int fd) {
  REAL(int, fsync, (int));
  if (fd_fails(K_FSYNC, fd)) return -1;
  return real_fsync(fd);
}

int fdatasync(int fd) {
  REAL(int, fdatasync, (int));
  if (fd_fails(K_FSYNC, fd)) return -1;
  return real_fdatasync(fd);
}

int ftruncate(int fd, off_t length) {
  REAL(int, ftruncate, (int, off_t));
  if (fd_fails(K_TRUNCATE, fd)) return -1;
  return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off64_t length) {
  REAL(int, ftruncate64, (int, off64_t));
  if (fd_fails(K_TRUNCATE, fd)) return -1;
  return real_ftruncate64(fd, length);
}

int rename(const char* from, const char* to) {
  REAL(int, rename, (const char*, const char*));
  if ((watched(from) || watched(to)) && counted(K_RENAME, watched(to) ? to : from)) return -1;
  return real_rename(from, to);
}

int unlink(const char* path) {
  REAL(int, unlink, (const char*));
  if (watched(path) && counted(K_UNLINK, path)) return -1;
  return real_unlink(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
  REAL(int, unlinkat, (int, const char*, int));
  if ((dirfd == AT_FDCWD || path[0] == '/') && watched(path) && counted(K_UNLINK, path)) return -1;
  return real_unlinkat(dirfd, path, flags);
}
