/* One call into the core: asks the session for its version and checks that
 * it is the version of the headers this program was built with. Prints the
 * response; exits 1 when anything disagrees. */
#include <qz/qz.h>
#include <qz/version.h>

#include <stdio.h>
#include <string.h>

int main(void) {
  const char *expected = "{\"id\":1,\"ok\":\"" QZ_VERSION_STRING "\"}";
  qz_session *session = qz_session_new();
  if (session == NULL) return 1;
  char *response = qz_session_call(session, "{\"id\":1,\"call\":\"session.version\"}");
  int ok = response != NULL && strcmp(response, expected) == 0 && strcmp(qz_version(), QZ_VERSION_STRING) == 0;
  printf("%s\n", response != NULL ? response : "(no response)");
  qz_string_free(response);
  qz_session_free(session);
  if (!ok) fprintf(stderr, "expected %s from core %s\n", expected, qz_version());
  return ok ? 0 : 1;
}
