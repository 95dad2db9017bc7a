# MIME and ZudIzav against Python's email package, the uuencode tools and the yEnc tools
# (packages python3, sharutils, uudeview). Peers exchange files, so "starting" them runs both sides in turn: the peers
# make their files, the library writes its own, the peers read those and leave a verdict
# for each build, and the tests then read the peers' files and the verdicts.
INTEROP_FILTER='MimeInterop*:ZudIzavInterop*'
start_peer() {
  local dir=$WORK/mime build
  mkdir -p "$dir"
  export ZENTRIK_INTEROP_MIME_DIR=$dir
  python3 - "$dir" <<'PY'
import sys, email.policy
from email.message import EmailMessage
d = sys.argv[1]
data = bytes((i * 7 + 3) % 256 for i in range(50000))
open(d + "/attachment.bin", "wb").write(data)
m = EmailMessage(policy=email.policy.SMTP)
m["Subject"] = "interop"
m.set_content("Hello from Python.\r\n")
m.add_attachment(data, maintype="application", subtype="octet-stream",
                 filename="attachment.bin")
open(d + "/peer.eml", "wb").write(m.as_bytes())
PY
  (cd "$dir" && chmod 640 attachment.bin && uuencode attachment.bin attachment.bin >peer.uue &&
    uuenview -y attachment.bin >peer.yenc)
  wine "$ROOT/build/windows/interop_tests.exe" --gtest_filter='MimeWrite*:ZudIzavWrite*'
  "$ROOT/build/sanitize/interop_tests" --gtest_filter='MimeWrite*:ZudIzavWrite*'
  for build in windows sanitize; do
    python3 - "$dir" "$build" <<'PY' >"$dir/verdict-$build-email.txt" 2>&1 || true
import sys, email, email.policy
d, build = sys.argv[1], sys.argv[2]
with open(f"{d}/ours-{build}.eml", "rb") as f:
    m = email.message_from_binary_file(f, policy=email.policy.default)
parts = list(m.iter_parts())
assert len(parts) == 2, f"{len(parts)} parts"
text = parts[0].get_content().replace("\r\n", "\n")
assert text == "Hello from Zentrik.\n", repr(text)
assert parts[1].get_filename() == "attachment.bin", parts[1].get_filename()
want = open(d + "/attachment.bin", "rb").read()
assert parts[1].get_content() == want, "the attachment differs"
print("ok")
PY
    if (cd "$dir" && uudecode -o "back-$build.bin" "ours-$build.uue" && cmp -s back-$build.bin attachment.bin); then
      echo ok >"$dir/verdict-$build-uudecode.txt"
    else
      echo "uudecode did not give the data back" >"$dir/verdict-$build-uudecode.txt"
    fi
    mkdir -p "$dir/yenc-$build"
    if uudeview -i -q -p "$dir/yenc-$build/" "$dir/ours-$build.yenc" >/dev/null 2>&1 &&
      cmp -s "$dir/yenc-$build"/* "$dir/attachment.bin"; then
      echo ok >"$dir/verdict-$build-uudeview.txt"
    else
      echo "uudeview did not give the data back" >"$dir/verdict-$build-uudeview.txt"
    fi
  done
}
