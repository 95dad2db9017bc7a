# Atom and RSS against Apache httpd serving four feeds (Atom 1.0, RSS 0.91, RSS 2.0, RDF), and
# against xmllint (libxml2-utils) and Python's feedparser (python3-feedparser) as judges of the
# documents that each build fetches, changes and writes again.
INTEROP_FILTER='*FeedsInterop*'
start_peer() {
  local modules=/usr/lib/apache2/modules dir=$WORK/feeds build kind
  mkdir -p "$dir" "$WORK/feed-docs"
  chmod 755 "$WORK"
  export ZENTRIK_INTEROP_FEEDS_DIR=$dir
  # Entities, CDATA, UTF-8 and a character reference: what a rebuilt feed must keep well-formed.
  cat >"$WORK/feed-docs/atom.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<feed xmlns="http://www.w3.org/2005/Atom" xmlns:dc="http://purl.org/dc/elements/1.1/">
  <title type="html">Caf&#233; &amp; Bar</title>
  <id>urn:zentrik:feed</id>
  <updated>2026-01-01T00:00:00Z</updated>
  <link rel="self" href="http://127.0.0.1/atom.xml?a=1&amp;b=2"/>
  <dc:publisher>Z &amp; Co</dc:publisher>
  <entry>
    <id>urn:zentrik:1</id>
    <title>Fish &amp; Chips &lt;today&gt;</title>
    <updated>2026-01-01T00:00:00Z</updated>
    <link href="http://127.0.0.1/1?x=1&amp;y=2"/>
    <summary><![CDATA[<p>Hot & fresh</p>]]></summary>
  </entry>
  <entry>
    <id>urn:zentrik:2</id>
    <title>Crème brûlée &#8364;5</title>
    <updated>2026-01-02T00:00:00Z</updated>
    <link href="http://127.0.0.1/2"/>
  </entry>
</feed>
XML
  cat >"$WORK/feed-docs/rss091.xml" <<'XML'
<?xml version="1.0" encoding="ISO-8859-1"?>
<rss version="0.91">
<channel>
<title>Old &amp; Gold</title>
<link>http://127.0.0.1/</link>
<description>A 0.91 channel</description>
<language>en</language>
<item><title>Caf&#233; one</title><link>http://127.0.0.1/a?p=1&amp;q=2</link><description>x &lt; y</description></item>
<item><title>Two</title><link>http://127.0.0.1/b</link></item>
</channel>
</rss>
XML
  cat >"$WORK/feed-docs/rss20.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:content="http://purl.org/rss/1.0/modules/content/">
<channel>
<title>Now &amp; Then</title>
<link>http://127.0.0.1/</link>
<description>Déjà vu</description>
<item>
<title>First &lt;one&gt;</title>
<link>http://127.0.0.1/1?a=1&amp;b=2</link>
<guid isPermaLink="false">id-1</guid>
<description><![CDATA[<b>bold</b> & more]]></description>
<dc:creator>Zoë</dc:creator>
<content:encoded><![CDATA[<p>body</p>]]></content:encoded>
</item>
<item><title>Second &#8364;</title><link>http://127.0.0.1/2</link><guid>http://127.0.0.1/2</guid></item>
</channel>
</rss>
XML
  cat >"$WORK/feed-docs/rdf.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/">
<channel rdf:about="http://127.0.0.1/">
<title>RDF &amp; Co</title>
<link>http://127.0.0.1/</link>
<description>One point oh</description>
</channel>
<item rdf:about="http://127.0.0.1/r1"><title>R one &amp; only</title><link>http://127.0.0.1/r1?x=1&amp;y=2</link></item>
<item rdf:about="http://127.0.0.1/r2"><title>R two é</title><link>http://127.0.0.1/r2</link></item>
</rdf:RDF>
XML
  # The 0.91 feed really is in the encoding it declares.
  iconv -f utf-8 -t iso-8859-1 "$WORK/feed-docs/rss091.xml" >"$WORK/feed-docs/rss091.tmp" &&
    mv "$WORK/feed-docs/rss091.tmp" "$WORK/feed-docs/rss091.xml"
  chmod -R a+rX "$WORK/feed-docs"
  cat >"$WORK/feeds-httpd.conf" <<CONF
ServerName 127.0.0.1
Listen 127.0.0.1:7106
DefaultRuntimeDir $WORK
PidFile $WORK/feeds-apache.pid
Mutex file:$WORK default
ErrorLog $WORK/feeds-apache-error.log
LoadModule mpm_event_module $modules/mod_mpm_event.so
LoadModule authz_core_module $modules/mod_authz_core.so
LoadModule mime_module $modules/mod_mime.so
User nobody
Group nogroup
TypesConfig /dev/null
AddType application/xml .xml
DocumentRoot $WORK/feed-docs
<Directory $WORK/feed-docs>
  Require all granted
</Directory>
CONF
  apache2 -f "$WORK/feeds-httpd.conf" -DFOREGROUND >"$WORK/feeds-apache.out" 2>&1 &
  PIDS+=($!)
  wait_for_port 7106 || { cat "$WORK/feeds-apache.out" "$WORK/feeds-apache-error.log" >&2; return 1; }
  export ZENTRIK_INTEROP_FEEDS_PORT=7106
  wine "$ROOT/build/windows/interop_tests.exe" --gtest_filter='FeedsWrite*'
  "$ROOT/build/sanitize/interop_tests" --gtest_filter='FeedsWrite*'
  for build in windows sanitize; do
    for kind in atom rss091 rss20 rdf; do
      local ours=$dir/ours-$build-$kind.xml verdict=$dir/verdict-$build-$kind.txt
      if ! xmllint --noout "$ours" >"$verdict" 2>&1; then continue; fi
      # The system's interpreter: feedparser comes from the Debian package.
      /usr/bin/python3 - "$WORK/feed-docs/$kind.xml" "$ours" "$kind" >"$verdict" 2>&1 <<'PY' || true
import sys, feedparser
original, ours = (feedparser.parse(open(p, "rb").read()) for p in sys.argv[1:3])
# An RDF item names itself in an attribute that the rss form has no place for.
with_id = sys.argv[3] != "rdf"
assert not ours.bozo, f"feedparser: {ours.bozo_exception}"
def entries(feed):
    return [(e.get("title"), e.get("link"), e.get("id") if with_id else None) for e in feed.entries]
a, b = entries(original), entries(ours)
assert a == b, f"entries differ:\n{a}\n{b}"
assert original.feed.get("title") == ours.feed.get("title"), (original.feed.get("title"), ours.feed.get("title"))
print("ok")
PY
    done
  done
}
