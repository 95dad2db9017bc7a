# Dovecot as an IMAP server with one mailbox of two messages, from a throw-away configuration
# that allows plaintext logins on loopback.
INTEROP_FILTER='*ImapServer*'
start_peer() {
  local d="$WORK/dovecot-imap" owner=nobody
  mkdir -p "$d/run" "$d/state" "$d/mail/joe/new" "$d/mail/joe/cur" "$d/mail/joe/tmp"
  printf 'From: Ann <ann@example.test>\r\nTo: joe@example.test\r\nSubject: first\r\nDate: Tue, 15 Nov 1994 08:12:31 +0000\r\n\r\none\r\n.dot line\r\n' \
    >"$d/mail/joe/new/1.msg"
  printf 'From: Bob <bob@example.test>\r\nSubject: second\r\nDate: Wed, 16 Nov 1994 08:12:31 +0000\r\n\r\ntwo\r\n' \
    >"$d/mail/joe/new/2.msg"
  echo 'joe:{PLAIN}secret' >"$d/users"
  chown -R "$owner" "$d/mail"
  # The login and auth processes run as their own users and must reach the folder.
  chmod 755 "$WORK" "$d"
  chmod 644 "$d/users"
  cat >"$d/dovecot.conf" <<CONF
protocols = imap
listen = 127.0.0.1
base_dir = $d/run
state_dir = $d/state
ssl = no
disable_plaintext_auth = no
auth_mechanisms = plain login cram-md5 digest-md5
log_path = $d/dovecot.log
mail_location = maildir:$d/mail/%u
first_valid_uid = 1
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $d/users
}
userdb {
  driver = static
  args = uid=$owner gid=nogroup home=$d/mail/%u
}
service imap-login {
  inet_listener imap {
    port = 7143
  }
  inet_listener imaps {
    port = 0
  }
}
CONF
  dovecot -F -c "$d/dovecot.conf" &
  PIDS+=($!)
  wait_for_port 7143 || { cat "$d/dovecot.log" >&2; return 1; }
  export ZENTRIK_INTEROP_IMAP_PORT=7143
}
