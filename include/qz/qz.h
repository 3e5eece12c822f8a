/* qz.h: the C ABI of the puzzle-app core.
 *
 * For hosts that reach the core through a C foreign-function interface
 * (Swift, Kotlin through JNI, C). A session takes JSON requests and answers
 * JSON responses, exactly as the `qz host` command does line by line:
 *
 *   request:  {"id": ANY, "call": "MODULE.OPERATION", "args": [ARG, ...]}
 *   response: {"id": ANY, "ok": RESULT}  or  {"id": ANY, "error": "MESSAGE"}
 *
 * No function lets a C++ exception escape, and no input makes one abort:
 * every failure is an error response. The caller owns each string returned
 * by qz_session_call and frees it with qz_string_free. A session serves one
 * thread at a time; separate sessions are independent.
 *
 * These functions are the only symbols that the shared library exports
 * (QZ_API). Within one major version they keep their names, signatures and
 * contracts; a minor version may add functions.
 */
#ifndef QZ_QZ_H_
#define QZ_QZ_H_

#ifndef QZ_API
#if defined(__GNUC__)
#define QZ_API __attribute__((visibility("default")))
#else
#define QZ_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct qz_session qz_session;

/* A new session, or NULL when memory runs out. */
QZ_API qz_session *qz_session_new(void);

/* Answers one request. A NULL session or request answers an error response.
 * Returns NULL only when no memory is left for the response itself. */
QZ_API char *qz_session_call(qz_session *s, const char *request_json);

/* Frees a response; NULL is ignored. */
QZ_API void qz_string_free(char *response);

/* Releases the session and every handle still open in it; NULL is ignored. */
QZ_API void qz_session_free(qz_session *s);

/* The core's version as "MAJOR.MINOR.PATCH", the numbers of qz/version.h
 * at the time the library was built. A static string: do not free it. */
QZ_API const char *qz_version(void);

#ifdef __cplusplus
}
#endif

#endif /* QZ_QZ_H_ */
