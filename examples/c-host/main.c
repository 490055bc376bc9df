/* A host written in C: initialise the library early, ask it questions, push
 * remote overrides once they arrive, tear it down at the end. It checks what
 * it is told and exits non-zero on a wrong answer, so CI runs it as a test.
 *
 * Usage: c-host [RUNTIME_DOCUMENT] */
#include <qv/feature_manager_c.h>

#include <stdio.h>
#include <string.h>

/* Counts wrong answers instead of stopping at the first, so one run can report several; main turns
   a non-zero count into exit status 1. */
static int g_failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "c-host: wrong answer: %s\n", what);
    ++g_failures;
  }
}

/* Names are byte strings with lengths; for a literal, strlen is enough. */
static int enabled(const char* name) {
  return qvfm_is_enabled(name, strlen(name));
}

/* Property callback for the library. The context is the int whose address main passes in, and it
   is raised once per call so main can check that exactly one property came back. Name and value
   arrive with lengths, which the precisions in the format apply, so neither has to end in a NUL; a
   precision must be an int, hence the casts. */
static void print_property(void* context, const char* name, size_t name_length,
                           const char* value, size_t value_length) {
  int* count = (int*)context;
  ++*count;
  printf("  property %.*s = %.*s\n", (int)name_length, name, (int)value_length,
         value);
}

/* Here the context is a size_t, not the int of print_property: the cast must match the variable
   main passes, as void* hides a mismatch from the compiler. */
static void count_name(void* context, const char* name, size_t name_length) {
  (void)name;
  (void)name_length;
  ++*(size_t*)context;
}

/* Prints and leaves g_failures alone, because main raises this assertion on purpose. A null file
   prints as "?". */
static void on_assert(int condition, const char* file, unsigned int line,
                      const char* message) {
  printf("assertion (%d) at %s:%u: %s\n", condition, file ? file : "?", line,
         message);
}

int main(int argc, char** argv) {
  static const char runtime[] =
      "<Features>"
      "<Feature name=\"NewRulerOverlay\" enabled=\"publicbeta\"/>"
      "<Feature name=\"ExampleHost\" enabled=\"1\" configurableInRelease=\"1\">"
      "<Properties><Property name=\"Colour\" value=\"teal\"/></Properties>"
      "</Feature>"
      "</Features>";
  /* sizeof counts the literal's closing NUL, which is no part of the document, hence the minus 1.
     This works only while runtime is an array; for a pointer, sizeof would give the pointer's own
     size. */
  const int status =
      argc > 1 ? qvfm_init_file(argv[1], "linux")
               : qvfm_init_buffer(runtime, sizeof runtime - 1, "linux");
  if (status != QVFM_STATUS_SUCCESS) {
    fprintf(stderr, "c-host: cannot initialise features (status 0x%X)\n",
            (unsigned)status);
    return 1;
  }
  printf("qvfm %s (built against %s)\n", qvfm_version(), QVFM_VERSION_STRING);
  check(strcmp(qvfm_version(), QVFM_VERSION_STRING) == 0, "version");

  const char* const names[] = {"ExampleHost", "NewRulerOverlay",
                               "Collaboration/LiveCursors"};
  /* Besides printing, this loop gives ExampleHost its first answer, which the stability check
     after the push relies on. */
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    printf("%s: %s, stage %d\n", names[i], enabled(names[i]) ? "on" : "off",
           qvfm_get_stage(names[i], strlen(names[i])));
  }
  /* These values belong to the document above, so they are checked only when no file was given.
     The 11 is the byte length of "ExampleHost", and enabled="1" is expected to read as the release
     stage. */
  if (argc <= 1) {
    int properties = 0;
    check(enabled("ExampleHost") == 1, "ExampleHost enabled");
    check(qvfm_get_stage("ExampleHost", 11) == QVFM_STAGE_RELEASE,
          "ExampleHost stage");
    check(qvfm_get_properties("ExampleHost", 11, print_property, &properties) ==
                  QVFM_STATUS_SUCCESS &&
              properties == 1,
          "ExampleHost properties");
  }
  {
    size_t count = 0;
    check(
        qvfm_get_all_feature_names(count_name, &count) == QVFM_STATUS_SUCCESS &&
            count > 0,
        "all names");
    printf("%zu feature names known\n", count);
  }

  /* Remote configuration arrives: names already asked keep their answers. */
  {
    const qvfm_feature_override features[] = {{"ExampleHost", 11, 0},
                                              {"Remote", 6, 1}};
    const qvfm_attribute_override attributes[] = {{"RetryCount", 10, "3", 1},
                                                  {"Greeting", 8, "hello", 5}};
    /* Four bytes hold three characters and the NUL, so "hello" arrives as "hel" while the returned
       length is still the full 5. A length of 4 or more therefore means the text was cut. */
    char greeting[4];
    size_t length;
    const int pushed =
        qvfm_set_override_features(features, 2, QVFM_SYNC_SYNCED);
    qvfm_set_override_attributes(attributes, 2, QVFM_SYNC_SYNCED);
    length = qvfm_get_attribute("Greeting", 8, "", greeting, sizeof greeting);
    printf(
        "push status %d, ExampleHost still %s, Remote %s, RetryCount %d, "
        "Greeting \"%s\" of %zu bytes\n",
        pushed, enabled("ExampleHost") ? "on" : "off",
        enabled("Remote") ? "on" : "off",
        qvfm_get_attribute_int("RetryCount", 10, 1), greeting, length);
    /* Remote was not asked for before the push, so the override can still decide its answer. */
    check(enabled("Remote") == 1, "Remote enabled by the push");
    check(qvfm_get_attribute_int("RetryCount", 10, 1) == 3, "RetryCount");
    check(length == 5 && strcmp(greeting, "hel") == 0, "truncated Greeting");
    if (argc <= 1) check(enabled("ExampleHost") == 1, "stable answer");
  }

  qvfm_set_assert_handler(on_assert);
  qvfm_assert(0, __FILE__, __LINE__, "reported through the C handler");
  qvfm_set_assert_handler(NULL);

  /* The last two checks need the manager gone: a query is then still allowed and answers 0, even
     for ExampleHost, which was on until now. */
  qvfm_deinit();
  check(qvfm_is_initialized() == 0, "deinit");
  check(enabled("ExampleHost") == 0, "no answer without a manager");
  return g_failures == 0 ? 0 : 1;
}
