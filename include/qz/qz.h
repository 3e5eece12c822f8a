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
 */
#ifndef QZ_QZ_H_
#define QZ_QZ_H_

#ifdef __cplusplus
extern "C" {
#endif

typedef struct qz_session qz_session;

/* A new session, or NULL when memory runs out. */
qz_session *qz_session_new(void);

/* Answers one request. A NULL session or request answers an error response.
 * Returns NULL only when no memory is left for the response itself. */
char *qz_session_call(qz_session *s, const char *request_json);

/* Frees a response; NULL is ignored. */
void qz_string_free(char *response);

/* Releases the session and every handle still open in it; NULL is ignored. */
void qz_session_free(qz_session *s);

#ifdef __cplusplus
}
#endif

#endif /* QZ_QZ_H_ */
