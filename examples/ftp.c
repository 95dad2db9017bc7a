/* Uploads a small file, lists the folder and reads the file back, as the TransferProgress
 * events deliver it.
 * Usage: ftp [server [port [folder [user [password]]]]]   (127.0.0.1, 21, ".", anonymous) */
#include <stdio.h>

#include "example.h"
#include "zentrik/ftp.h"

static int ZK_CALL on_event(void* context, int id, int count, int64_t* values, int* lengths) {
  (void)context;
  (void)count;
  switch (id) {
    case ZK_FTP_EVENT_DIRECTORY_ENTRY: /* Line, FileName, IsDir, FileSize by address, FileTime */
      printf("  %s\n", zk_text(values[0]));
      break;
    case ZK_FTP_EVENT_TRANSFER_PROGRESS: /* Direction, BytesTransferred, PercentDone, Data */
      if (values[0] == 1 && lengths[3] > 0)
        fwrite(zk_text(values[3]), 1, (size_t)lengths[3], stdout);
      break;
  }
  return 0;
}

int main(int argc, char** argv) {
  const char* folder = arg_or(argc, argv, 3, ".");
  FILE* f;
  int rc;
  zk_object* ftp = FTP_Create(on_event, NULL);
  if (!ftp) return 1;

  f = fopen("hello.txt", "wb");
  if (!f) return 1;
  fputs("Hello from the FTP example.\r\n", f);
  fclose(f);

  FTP_Set(ftp, ZK_FTP_PROP_REMOTE_HOST, 0, zk_arg(arg_or(argc, argv, 1, "127.0.0.1")), 0);
  FTP_Set(ftp, ZK_FTP_PROP_REMOTE_PORT, 0, atoi(arg_or(argc, argv, 2, "21")), 0);
  FTP_Set(ftp, ZK_FTP_PROP_USER, 0, zk_arg(arg_or(argc, argv, 4, "anonymous")), 0);
  FTP_Set(ftp, ZK_FTP_PROP_PASSWORD, 0, zk_arg(arg_or(argc, argv, 5, "example@localhost")), 0);
  FTP_Set(ftp, ZK_FTP_PROP_TIMEOUT, 0, 20, 0);

  rc = FTP_Do(ftp, ZK_FTP_METHOD_LOGON, 0, NULL, NULL);
  /* Writing RemotePath changes the server's directory and returns its result. */
  if (rc == 0) rc = FTP_Set(ftp, ZK_FTP_PROP_REMOTE_PATH, 0, zk_arg(folder), 0);
  if (rc == 0) {
    FTP_Set(ftp, ZK_FTP_PROP_LOCAL_FILE, 0, zk_arg("hello.txt"), 0);
    FTP_Set(ftp, ZK_FTP_PROP_REMOTE_FILE, 0, zk_arg("hello.txt"), 0);
    rc = FTP_Do(ftp, ZK_FTP_METHOD_UPLOAD, 0, NULL, NULL);
  }
  if (rc == 0) {
    printf("%s:\n", zk_text(FTP_Get(ftp, ZK_FTP_PROP_REMOTE_PATH, 0, NULL)));
    FTP_Set(ftp, ZK_FTP_PROP_REMOTE_FILE, 0, zk_arg(""), 0);
    rc = FTP_Do(ftp, ZK_FTP_METHOD_LIST_DIRECTORY_LONG, 0, NULL, NULL);
  }
  if (rc == 0) {
    /* Without a LocalFile a download hands its data to the TransferProgress event. */
    FTP_Set(ftp, ZK_FTP_PROP_LOCAL_FILE, 0, zk_arg(""), 0);
    FTP_Set(ftp, ZK_FTP_PROP_REMOTE_FILE, 0, zk_arg("hello.txt"), 0);
    printf("hello.txt reads: ");
    rc = FTP_Do(ftp, ZK_FTP_METHOD_DOWNLOAD, 0, NULL, NULL);
  }
  if (rc == 0) rc = FTP_Do(ftp, ZK_FTP_METHOD_LOGOFF, 0, NULL, NULL);
  if (rc != 0) printf("FTP failed: %d %s\n", rc, FTP_GetLastError(ftp));
  FTP_Destroy(ftp);
  return rc != 0;
}
