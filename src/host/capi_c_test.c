/* The C ABI, called from C as a host would. */
#include <stdio.h>
#include <string.h>

#include "qz/qz.h"

/* Sends five fixed requests through the C functions and compares each reply byte for byte; a
   mismatch is counted here and makes the exit status 1. */
static int failures = 0;

static void expect(qz_session *s, const char *request, const char *response) {
  char *got = qz_session_call(s, request);
  if (got == NULL || strcmp(got, response) != 0) {
    fprintf(stderr, "request %s\n  want %s\n  got  %s\n", request ? request : "(null)", response,
            got ? got : "(null)");
    failures++;
  }
  qz_string_free(got);
}

int main(void) {
  qz_session *s = qz_session_new();
  expect(s, "{\"id\":1,\"call\":\"db.new\",\"args\":[\":memory:\"]}", "{\"id\":1,\"ok\":{\"handle\":1}}");
  /* Needs handle 1 from the request above; a request without an id is answered with a null one. */
  expect(s, "{\"call\":\"db.step\",\"args\":[{\"handle\":1},\"SELECT 6*7\"]}", "{\"id\":null,\"ok\":[42]}");
  expect(s, "garbage", "{\"id\":null,\"error\":\"request is not valid JSON\",\"code\":\"bad-request\"}");
  expect(s, NULL, "{\"id\":null,\"error\":\"no request\",\"code\":\"bad-request\"}");
  expect(NULL, "{}", "{\"id\":null,\"error\":\"no session\",\"code\":\"internal\"}");
  qz_session_free(s); /* releases the open database handle */
  qz_session_free(NULL);
  qz_string_free(NULL);
  /* The 5 is the number of expect calls above and has to change with them. */
  printf("%d passed, %d failed\n", 5 - failures, failures);
  return failures == 0 ? 0 : 1;
}
