/* Adds a person to a directory, finds it again with a search and deletes it. The base entry
 * (a "dc=" name) is made first when the directory does not have it yet, and removed again.
 * Usage: ldap [server [port [bind-dn [password [base]]]]]
 *        (127.0.0.1, 389, an anonymous bind, dc=example,dc=test) */
#include <stdio.h>
#include <string.h>

#include "example.h"
#include "zentrik/ldap.h"

#define LDAP_ALREADY_EXISTS 68

/* The attributes of each entry are in the rows while its SearchResult event runs. */
static int ZK_CALL on_event(void* context, int id, int count, int64_t* values, int* lengths) {
  zk_object* ldap = *(zk_object**)context;
  int rows, i;
  (void)count;
  (void)lengths;
  if (id != ZK_LDAP_EVENT_SEARCH_RESULT) return 0; /* MessageId, DN */
  printf("found %s\n", zk_text(values[1]));
  rows = (int)LDAP_Get(ldap, ZK_LDAP_PROP_ATTRIBUTE_COUNT, 0, NULL);
  for (i = 0; i < rows; ++i) {
    int length = 0;
    const char* value = zk_text(LDAP_Get(ldap, ZK_LDAP_PROP_ATTRIBUTE_VALUE, i, &length));
    printf("  %-12s %.*s\n", zk_text(LDAP_Get(ldap, ZK_LDAP_PROP_ATTRIBUTE_TYPE, i, NULL)), length,
           value);
  }
  return 0;
}

/* Sets attribute rows from pairs of type and value. */
static void set_rows(zk_object* ldap, const char* const* pairs, int count) {
  int i;
  LDAP_Set(ldap, ZK_LDAP_PROP_ATTRIBUTE_COUNT, 0, count, 0);
  for (i = 0; i < count; ++i) {
    LDAP_Set(ldap, ZK_LDAP_PROP_ATTRIBUTE_TYPE, i, zk_arg(pairs[2 * i]), 0);
    LDAP_Set(ldap, ZK_LDAP_PROP_ATTRIBUTE_VALUE, i, zk_arg(pairs[2 * i + 1]),
             (int)strlen(pairs[2 * i + 1]));
  }
}

/* Runs one operation on an entry. The call's result says whether the server answered; the
 * answer itself is the LDAP result code. */
static int run(zk_object* ldap, const char* dn, int method, int64_t* args, int nargs) {
  int rc;
  LDAP_Set(ldap, ZK_LDAP_PROP_DN, 0, zk_arg(dn), 0);
  rc = LDAP_Do(ldap, method, nargs, args, NULL);
  if (rc != 0) {
    printf("LDAP failed: %d %s\n", rc, LDAP_GetLastError(ldap));
    return -1;
  }
  return (int)LDAP_Get(ldap, ZK_LDAP_PROP_RESULT_CODE, 0, NULL);
}

int main(int argc, char** argv) {
  static const char* const person_rows[] = {
      "objectClass", "inetOrgPerson", "cn",   "Ada Lovelace",
      "sn",          "Lovelace",      "mail", "ada@example.test"};
  const char* base = arg_or(argc, argv, 5, "dc=example,dc=test");
  char dc[64] = "", person[256];
  /* A row with an empty type adds one more value to the attribute of the row before. */
  const char* const base_rows[] = {"objectClass", "dcObject", "",   "organization",
                                   "o",           "Example",  "dc", dc};
  int64_t filter[1];
  int result, made_base = 0;
  zk_object* ldap = NULL;

  ldap = LDAP_Create(on_event, &ldap);
  if (!ldap) return 1;
  LDAP_Set(ldap, ZK_LDAP_PROP_SERVER_NAME, 0, zk_arg(arg_or(argc, argv, 1, "127.0.0.1")), 0);
  LDAP_Set(ldap, ZK_LDAP_PROP_SERVER_PORT, 0, atoi(arg_or(argc, argv, 2, "389")), 0);
  LDAP_Set(ldap, ZK_LDAP_PROP_LDAP_VERSION, 0, 3, 0);
  LDAP_Set(ldap, ZK_LDAP_PROP_PASSWORD, 0, zk_arg(arg_or(argc, argv, 4, "")), 0);
  LDAP_Set(ldap, ZK_LDAP_PROP_TIMEOUT, 0, 20, 0);

  result = run(ldap, arg_or(argc, argv, 3, ""), ZK_LDAP_METHOD_BIND, NULL, 0);
  if (result == 0) {
    /* The base's own dc value is the first part of its name. */
    sscanf(base, "dc=%63[^,]", dc);
    set_rows(ldap, base_rows, 4);
    result = run(ldap, base, ZK_LDAP_METHOD_ADD, NULL, 0);
    made_base = result == 0;
    if (result == LDAP_ALREADY_EXISTS) result = 0;
  }
  if (result == 0) {
    snprintf(person, sizeof person, "cn=Ada Lovelace,%s", base);
    set_rows(ldap, person_rows, 4);
    result = run(ldap, person, ZK_LDAP_METHOD_ADD, NULL, 0);
  }
  if (result == 0) {
    filter[0] = zk_arg("(mail=ada@example.test)");
    result = run(ldap, base, ZK_LDAP_METHOD_SEARCH, filter, 1);
  }
  if (result == 0) result = run(ldap, person, ZK_LDAP_METHOD_DELETE, NULL, 0);
  if (result == 0 && made_base) result = run(ldap, base, ZK_LDAP_METHOD_DELETE, NULL, 0);
  if (result > 0)
    printf("the server answered %d: %s\n", result,
           zk_text(LDAP_Get(ldap, ZK_LDAP_PROP_RESULT_DESCRIPTION, 0, NULL)));
  LDAP_Do(ldap, ZK_LDAP_METHOD_UNBIND, 0, NULL, NULL);
  LDAP_Destroy(ldap);
  return result != 0;
}
