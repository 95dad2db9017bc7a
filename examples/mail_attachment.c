/* Sends a message with a file attached over SMTP, logging in when a user is given. Without a
 * file it attaches a small report that it writes itself.
 * Usage: mail_attachment [server [port [user [password [to [file]]]]]]
 *        (127.0.0.1, 25, no login, to postmaster@localhost) */
#include <stdio.h>

#include "example.h"
#include "zentrik/filemailer.h"

static int ZK_CALL on_event(void* context, int id, int count, int64_t* values, int* lengths) {
  (void)context;
  (void)count;
  (void)lengths;
  if (id == ZK_FILEMAILER_EVENT_PROTOCOL_TRAIL && values[0] == 1) /* Direction, Message */
    printf("S: %s\n", zk_text(values[1]));
  return 0;
}

static const char* write_report(void) {
  FILE* f = fopen("report.csv", "wb");
  if (!f) return NULL;
  fputs("component,protocol\r\nFileMailer,SMTP\r\nIMAP,IMAP4\r\nFTP,FTP\r\n", f);
  fclose(f);
  return "report.csv";
}

int main(int argc, char** argv) {
  const char* user = arg_or(argc, argv, 3, "");
  const char* file = argc > 6 ? argv[6] : write_report();
  int rc;
  zk_object* mail = FileMailer_Create(on_event, NULL);
  if (!mail || !file) return 1;

  FileMailer_Set(mail, ZK_FILEMAILER_PROP_MAIL_SERVER, 0,
                 zk_arg(arg_or(argc, argv, 1, "127.0.0.1")), 0);
  FileMailer_Set(mail, ZK_FILEMAILER_PROP_MAIL_PORT, 0, atoi(arg_or(argc, argv, 2, "25")), 0);
  if (*user) {
    FileMailer_Set(mail, ZK_FILEMAILER_PROP_USER, 0, zk_arg(user), 0);
    FileMailer_Set(mail, ZK_FILEMAILER_PROP_PASSWORD, 0, zk_arg(arg_or(argc, argv, 4, "")), 0);
  }
  FileMailer_Set(mail, ZK_FILEMAILER_PROP_FROM, 0, zk_arg("Example <example@localhost>"), 0);
  FileMailer_Set(mail, ZK_FILEMAILER_PROP_TO, 0,
                 zk_arg(arg_or(argc, argv, 5, "postmaster@localhost")), 0);
  FileMailer_Set(mail, ZK_FILEMAILER_PROP_SUBJECT, 0, zk_arg("The weekly report"), 0);
  FileMailer_Set(mail, ZK_FILEMAILER_PROP_MESSAGE_TEXT, 0,
                 zk_arg("Hello,\r\n\r\nthe report is attached.\r\n"), 0);

  /* AddAttachment takes the file's path; the message is composed when Send runs. */
  rc = FileMailer_Do(mail, ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, 1, (int64_t[]){zk_arg(file)}, NULL);
  if (rc == 0) rc = FileMailer_Do(mail, ZK_FILEMAILER_METHOD_SEND, 0, NULL, NULL);
  if (rc == 0) rc = FileMailer_Do(mail, ZK_FILEMAILER_METHOD_DISCONNECT, 0, NULL, NULL);
  if (rc != 0)
    printf("sending failed: %d %s\n", rc, FileMailer_GetLastError(mail));
  else
    printf("sent %s\n", file);
  FileMailer_Destroy(mail);
  return rc != 0;
}
