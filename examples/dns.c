/* Asks a DNS server one question and prints every field of every record in the answer.
 * Usage: dns [name [type [server [port]]]]
 *        (example.com, A, the system's DNS server, 53); type is A, NS, CNAME, MX, TXT, AAAA,
 *        SRV, PTR or a number */
#include <stdio.h>
#include <string.h>

#include "example.h"
#include "zentrik/dns.h"

static int type_number(const char* name) {
  static const struct {
    const char* name;
    int number;
  } types[] = {{"A", 1},   {"NS", 2},   {"CNAME", 5}, {"PTR", 12},
               {"MX", 15}, {"TXT", 16}, {"AAAA", 28}, {"SRV", 33}};
  size_t i;
  for (i = 0; i < sizeof types / sizeof types[0]; ++i)
    if (strcmp(name, types[i].name) == 0) return types[i].number;
  return atoi(name);
}

static void print_records(zk_object* dns) {
  int records = (int)DNS_Get(dns, ZK_DNS_PROP_RECORD_COUNT, 0, NULL);
  int r, f;
  for (r = 0; r < records; ++r) {
    int fields = (int)DNS_Get(dns, ZK_DNS_PROP_FIELD_COUNT, r, NULL);
    printf("%s  %s  ttl %d\n", zk_text(DNS_Get(dns, ZK_DNS_PROP_RECORD_DOMAIN, r, NULL)),
           zk_text(DNS_Get(dns, ZK_DNS_PROP_RECORD_TYPE_NAME, r, NULL)),
           (int)DNS_Get(dns, ZK_DNS_PROP_RECORD_TTL, r, NULL));
    /* FieldIndex picks the field that FieldName and FieldValue of record r describe. */
    for (f = 0; f < fields; ++f) {
      DNS_Set(dns, ZK_DNS_PROP_FIELD_INDEX, 0, f, 0);
      printf("    %-12s %s\n", zk_text(DNS_Get(dns, ZK_DNS_PROP_FIELD_NAME, r, NULL)),
             zk_text(DNS_Get(dns, ZK_DNS_PROP_FIELD_VALUE, r, NULL)));
    }
  }
}

int main(int argc, char** argv) {
  const char* server = arg_or(argc, argv, 3, "");
  int64_t args[1];
  int rc = 0;
  zk_object* dns = DNS_Create(NULL, NULL); /* this example reads the results, not events */
  if (!dns) return 1;

  /* A new object already knows the system's server; an explicit one replaces it. */
  if (*server) rc = DNS_Set(dns, ZK_DNS_PROP_DNS_SERVER, 0, zk_arg(server), 0);
  DNS_Set(dns, ZK_DNS_PROP_DNS_PORT, 0, atoi(arg_or(argc, argv, 4, "53")), 0);
  DNS_Set(dns, ZK_DNS_PROP_QUERY_TYPE, 0, type_number(arg_or(argc, argv, 2, "A")), 0);
  DNS_Set(dns, ZK_DNS_PROP_TIMEOUT, 0, 10, 0);
  args[0] = zk_arg(arg_or(argc, argv, 1, "example.com"));
  if (rc == 0) rc = DNS_Do(dns, ZK_DNS_METHOD_QUERY, 1, args, NULL);
  if (rc != 0) {
    printf("query failed: %d %s\n", rc, DNS_GetLastError(dns));
  } else {
    /* A reply that arrived may still say no: its status is separate from the call's result. */
    printf("status: %s\n", zk_text(DNS_Get(dns, ZK_DNS_PROP_STATUS_TEXT, 0, NULL)));
    print_records(dns);
    rc = (int)DNS_Get(dns, ZK_DNS_PROP_STATUS_CODE, 0, NULL);
  }
  DNS_Destroy(dns);
  return rc != 0;
}
