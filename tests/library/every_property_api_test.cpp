// Every property of every component through the public entry points: read in its three forms
// (plain, UTF-16, UTF-16 with bytes on Set) with good and wild indexes, written with a
// plausible value in each form and with wild ones, and read back. The table is the components'
// own rows, so a property added to a component is walked here without an edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "library/component_table.h"
#include "support/file_name_forms.h"
#include "zentrik/atom.h"
#include "zentrik/filemailer.h"
#include "zentrik/ftp.h"
#include "zentrik/htmlmailer.h"
#include "zentrik/http.h"
#include "zentrik/imap.h"
#include "zentrik/ipinfo.h"
#include "zentrik/json.h"
#include "zentrik/mcast.h"
#include "zentrik/netdial.h"
#include "zentrik/nntp.h"
#include "zentrik/ping.h"
#include "zentrik/pop.h"
#include "zentrik/rcp.h"
#include "zentrik/rest.h"
#include "zentrik/rexec.h"
#include "zentrik/rshell.h"
#include "zentrik/rss.h"
#include "zentrik/smtp.h"
#include "zentrik/soap.h"
#include "zentrik/tftp.h"
#include "zentrik/webdav.h"
#include "zentrik/webform.h"
#include "zentrik/webupload.h"

namespace zentrik::test {
namespace {

const std::vector<ComponentApi>& Components() {
  static const std::vector<ComponentApi> table = LoadComponentTable();
  return table;
}

// Properties that read back something other than what was written, by their nature.
struct Reshaped {
  const char* component;
  int id;
  const char* why;
};
constexpr Reshaped kReshaped[] = {
    {"SMTP", ZK_SMTP_PROP_TO, "recipients read back as formatted addresses"},
    {"SMTP", ZK_SMTP_PROP_CC, "recipients read back as formatted addresses"},
    {"SMTP", ZK_SMTP_PROP_BCC, "recipients read back as formatted addresses"},
    {"FileMailer", ZK_FILEMAILER_PROP_TO, "recipients read back as formatted addresses"},
    {"FileMailer", ZK_FILEMAILER_PROP_CC, "recipients read back as formatted addresses"},
    {"FileMailer", ZK_FILEMAILER_PROP_BCC, "recipients read back as formatted addresses"},
    {"FileMailer", ZK_FILEMAILER_PROP_OTHER_HEADERS, "a final CR LF is added"},
    {"HTMLMailer", ZK_HTMLMAILER_PROP_TO, "recipients read back as formatted addresses"},
    {"HTMLMailer", ZK_HTMLMAILER_PROP_CC, "recipients read back as formatted addresses"},
    {"HTMLMailer", ZK_HTMLMAILER_PROP_BCC, "recipients read back as formatted addresses"},
    {"HTMLMailer", ZK_HTMLMAILER_PROP_OTHER_HEADERS, "a final CR LF is added"},
    {"IMAP", ZK_IMAP_PROP_MESSAGE_HEADERS_TEXT, "the text is split into header fields"},
    {"Ping", ZK_PING_PROP_PACKET_SIZE, "raised to the smallest request"},
    {"MCast", ZK_MCAST_PROP_MULTICAST_GROUP, "a group that cannot be joined is not kept"},
    {"MCast", ZK_MCAST_PROP_RECEIVE_INTERFACE, "reads back as the resolved address"},
    {"MCast", ZK_MCAST_PROP_SEND_INTERFACE, "reads back as the resolved address"},
    {"Rexec", ZK_REXEC_PROP_CONNECTED, "with no Timeout the connect has only started"},
    {"Rshell", ZK_RSHELL_PROP_CONNECTED, "with no Timeout the connect has only started"},
    {"RCP", ZK_RCP_PROP_FILE_MODE, "a mode of four characters"},
    {"FTP", ZK_FTP_PROP_REMOTE_PATH, "a read asks the server"},
    {"NetDial", ZK_NETDIAL_PROP_DNS_SERVER, "a field of the phone-book entry, and there is none"},
    {"NetDial", ZK_NETDIAL_PROP_IP_ADDRESS, "a field of the phone-book entry, and there is none"},
    {"NetDial", ZK_NETDIAL_PROP_WINS_SERVER, "a field of the phone-book entry, and there is none"},
    {"IPInfo", ZK_IPINFO_PROP_SERVICE_PORT, "in network order while its look-up runs"},
    {"IPInfo", ZK_IPINFO_PROP_PENDING_REQUESTS, "a write cancels look-ups, a read counts them"},
};

// Texts built afresh on each read, so that two reads differ.
constexpr Reshaped kFreshEachRead[] = {
    {"SMTP", ZK_SMTP_PROP_HEADER_TEXT, "each build gives a new Message-Id"},
};

template <size_t N>
bool Listed(const Reshaped (&list)[N], const std::string& component, int id) {
  for (const auto& r : list)
    if (component == r.component && id == r.id) return true;
  return false;
}

int ZK_CALL IgnoreEvent(void*, int, int, int64_t*, int*) { return 0; }

constexpr int kForms[] = {0, ZK_WIDE, ZK_BYTES};
constexpr int kWildIndexes[] = {-1, -2, INT_MIN, INT_MAX, 1 << 20};
constexpr int kLengthUnset = -12345;

std::string Narrow(const char16_t* p, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += p[i] < 0x80 ? static_cast<char>(p[i]) : '?';
  return s;
}

// One object of one component, and the checks every read and write must pass.
class Walk {
 public:
  explicit Walk(const ComponentApi& c) : c_(c), o_(c.create(&IgnoreEvent, nullptr)) {}
  ~Walk() {
    if (o_) c_.destroy(o_);
  }
  zk_object* object() const { return o_; }

  // The indexes that name an entry of a list row (probed with CheckIndex), and the first
  // index past them.
  std::vector<int> GoodIndexes(const PropertyRow& r, int* past_end) {
    std::vector<int> good;
    *past_end = 0;
    if (!r.list) return {0};
    for (int i = 0; i < 64; ++i)
      if (c_.check_index(o_, r.id, i) == 0) {
        good.push_back(i);
        *past_end = i + 1;
      }
    return good;
  }

  // Reads row r at index in the given form and gives its value as text (a number in decimal).
  // A bad index must still answer a readable value.
  std::string Read(const PropertyRow& r, int form, int index, bool good_index) {
    SCOPED_TRACE(Where(r, form, index));
    int length = kLengthUnset;
    const int64_t v = c_.get(o_, r.id + form, index, &length);
    // The last error code is not checked: a getter that does work (asks a server, checks an
    // entry) reports through it, as its component's rules say.
    if (!r.readable) {
      EXPECT_EQ(v, 0) << "a write-only property reads as 0";
      return {};
    }
    switch (r.kind) {
      case 'i':
        return std::to_string(v);
      case 'b':
        EXPECT_TRUE(v == 0 || v == 1) << v;
        return std::to_string(v);
      case 'l': {
        const auto* p = Pointer<int64_t>(v);
        EXPECT_NE(p, nullptr);
        return p ? std::to_string(*p) : std::string();
      }
      default:
        break;
    }
    EXPECT_NE(v, 0) << "a text is never NULL";
    if (v == 0) return {};
    // A byte string's length is its size at a good index; at a bad one a few lists put an
    // error code there, so only the terminated text is read.
    const bool by_length = r.kind == 'y' && good_index;
    if (r.kind == 'y') {
      EXPECT_NE(length, kLengthUnset) << "a byte string gives its length";
      EXPECT_GE(length, 0);
    }
    if (form == 0) {
      const auto* p = Pointer<char>(v);
      return by_length && length > 0 ? std::string(p, static_cast<size_t>(length)) : std::string(p);
    }
    const auto* p = Pointer<char16_t>(v);
    size_t n = 0;
    if (by_length && length > 0) {
      n = static_cast<size_t>(length);
    } else {
      while (p[n]) ++n;
    }
    return Narrow(p, n);
  }

  // Reads every row in every form at its good indexes and at wild ones; numbers must agree
  // across the forms.
  void ReadAll() {
    for (const PropertyRow& r : c_.rows) {
      int past_end = 0;
      const std::vector<int> good = GoodIndexes(r, &past_end);
      std::vector<int> wild(std::begin(kWildIndexes), std::end(kWildIndexes));
      if (r.list) {
        wild.push_back(past_end);
        wild.push_back(past_end + 1);
      }
      for (int index : good) ReadForms(r, index, true);
      for (int index : wild) {
        ReadForms(r, index, !r.list);
        if (!r.list) continue;
        EXPECT_EQ(c_.check_index(o_, r.id, index), ZK_ERR_BAD_INDEX) << Where(r, 0, index);
      }
      if (!r.list) {
        for (int index : wild) EXPECT_EQ(c_.check_index(o_, r.id, index), 0) << Where(r, 0, index);
      }
    }
  }

  // Writes a plausible value in each form, then wild values and wild indexes.
  void WriteAll() {
    for (const PropertyRow& r : c_.rows) {
      if (!r.writable) {
        EXPECT_EQ(c_.set(o_, r.id, 0, 0, 0), ZK_ERR_UNKNOWN_ID) << Where(r, 0, 0);
        continue;
      }
      int past_end = 0;
      const std::vector<int> good = GoodIndexes(r, &past_end);
      if (!good.empty()) WritePlausible(r, good.front());
      WriteWild(r, good.empty() ? 0 : good.front(), !good.empty());
      if (r.list) {
        for (int index : kWildIndexes) WriteAt(r, index);
        WriteAt(r, past_end + 1);
      }
    }
  }

  // Rows that took a plausible write and read back something else.
  const std::vector<std::string>& mismatches() const { return mismatches_; }

 private:
  std::string Where(const PropertyRow& r, int form, int index) const {
    return c_.name + " property " + std::to_string(r.id + form) + " (" + r.kind + ") index " +
           std::to_string(index);
  }

  void ReadForms(const PropertyRow& r, int index, bool good_index) {
    for (int form : kForms) c_.get(o_, r.id + form, index, nullptr);  // no length wanted
    std::string first;
    for (int form : kForms) {
      const std::string value = Read(r, form, index, good_index);
      if (form == 0) first = value;
      // The same value in every form, a text differing only where it is not ASCII; a file
      // name kept in two forms answers each form apart.
      const bool ascii = std::all_of(first.begin(), first.end(),
                                     [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
      if (r.kind != 's' && ascii && !Listed(kFreshEachRead, c_.name, r.id)) {
        EXPECT_EQ(value, first) << Where(r, form, index);
      }
    }
  }

  int SetNumber(const PropertyRow& r, int form, int index, int64_t number) {
    if (r.kind == 'l') return c_.set(o_, r.id + form, index, Address(&number), 0);
    return c_.set(o_, r.id + form, index, number, 0);
  }

  // The value is held in exactly `text.size()` bytes of its own, with no NUL behind it, so a
  // reader that runs past the given length is caught by the sanitizers.
  int SetExactBytes(const PropertyRow& r, int form, int index, const std::string& text) {
    auto bytes = std::make_unique<char[]>(text.size());
    std::memcpy(bytes.get(), text.data(), text.size());
    return c_.set(o_, r.id + form, index, Address(bytes.get()), static_cast<int>(text.size()));
  }

  void Check(const PropertyRow& r, int form, int index, int code, const std::string& want) {
    if (code != 0 || !r.readable || Listed(kReshaped, c_.name, r.id)) return;
    const bool numeric = r.kind == 'i' || r.kind == 'b' || r.kind == 'l';
    // A file name kept in two forms answers a UTF-16 write only in UTF-16.
    const std::string got = Read(r, r.kind == 's' && form == ZK_BYTES ? ZK_WIDE : 0, index, true);
    if (got != want)
      mismatches_.push_back(Where(r, form, index) + ": wrote \"" + want.substr(0, 40) +
                            "\", read \"" + got.substr(0, 40) + "\"" +
                            (numeric ? " (number)" : ""));
  }

  void WritePlausible(const PropertyRow& r, int index) {
    SCOPED_TRACE(Where(r, 0, index));
    switch (r.kind) {
      case 'i':
      case 'b':
      case 'l':
        Check(r, 0, index, SetNumber(r, 0, index, 1), "1");
        // The UTF-16 form takes numbers as they are; a boolean goes back to false.
        Check(r, ZK_WIDE, index, SetNumber(r, ZK_WIDE, index, r.kind == 'b' ? 0 : 2),
              r.kind == 'b' ? "0" : "2");
        return;
      default:
        break;
    }
    const std::string narrow = r.kind == 't' ? "zentrik" : "zk-probe.txt";
    const std::string plain = r.kind == 'y' ? std::string("zk\0bytes", 8) : narrow;
    if (r.kind == 'y')
      Check(r, 0, index, SetExactBytes(r, 0, index, plain), plain);
    else
      Check(r, 0, index, c_.set(o_, r.id, index, Address(plain.c_str()), 0), plain);
    const std::u16string wide = u"zk-wide";
    Check(r, ZK_WIDE, index, c_.set(o_, r.id + ZK_WIDE, index, Address(wide.c_str()), 0),
          "zk-wide");
    // A file name kept in two forms takes its UTF-16 form from the bytes form.
    const std::u16string wide_bytes = u"zk-bytes";
    Check(r, ZK_BYTES, index,
          r.kind == 's' ? c_.set(o_, r.id + ZK_BYTES, index, Address(wide_bytes.c_str()), 0)
                        : SetExactBytes(r, ZK_BYTES, index, "zk-bytes"),
          "zk-bytes");
  }

  // Wild values: no crash, and whatever a success stored reads back cleanly.
  void WriteWild(const PropertyRow& r, int index, bool good_index) {
    SCOPED_TRACE(Where(r, 0, index));
    switch (r.kind) {
      case 'i':
      case 'b':
        for (int64_t v : {int64_t{INT_MIN}, int64_t{-1}, int64_t{7}}) SetNumber(r, 0, index, v);
        break;
      case 'l':
        for (int64_t v : {INT64_MIN, int64_t{-1}}) SetNumber(r, 0, index, v);
        c_.set(o_, r.id, index, 0, 0);  // a NULL address
        break;
      default: {
        const std::string big(70000, 'x');
        const std::string lines = "zk\r\nRCPT TO:<x>\r\n";
        c_.set(o_, r.id, index, 0, 0);  // NULL
        c_.set(o_, r.id, index, Address(big.c_str()), 0);
        c_.set(o_, r.id, index, Address(lines.c_str()), 0);
        const std::u16string wide_lines = u"zk\r\nRCPT TO:<x>\r\n";
        const int64_t bytes_form =
            Address(r.kind == 's' ? static_cast<const void*>(wide_lines.c_str())
                                  : static_cast<const void*>(lines.c_str()));
        c_.set(o_, r.id + ZK_BYTES, index, bytes_form, -1);
        c_.set(o_, r.id + ZK_BYTES, index, bytes_form, 0);
        c_.set(o_, r.id + ZK_WIDE, index, 0, 0);
        const std::u16string lone = u"zk\xD800";  // an unpaired surrogate
        c_.set(o_, r.id + ZK_WIDE, index, Address(lone.c_str()), 0);
        if (r.kind != 's') SetExactBytes(r, ZK_BYTES, index, std::string("\xff\xfe\0x", 4));
        break;
      }
    }
    for (int form : kForms) Read(r, form, index, good_index);
  }

  // A write at an index that names no entry must fail cleanly.
  void WriteAt(const PropertyRow& r, int index) {
    const bool wild = index < 0 || index == INT_MAX || index == (1 << 20);
    for (int form : kForms) {
      SCOPED_TRACE(Where(r, form, index));
      int code = 0;
      const std::string value = "zk";
      const std::u16string wide = u"zk";
      if (r.kind == 'i' || r.kind == 'b' || r.kind == 'l')
        code = SetNumber(r, form, index, 1);
      else if (form == ZK_WIDE || (form == ZK_BYTES && r.kind == 's'))
        code = c_.set(o_, r.id + form, index, Address(wide.c_str()), 0);
      else
        code = c_.set(o_, r.id + form, index, Address(value.c_str()), 2);
      if (wild) {
        EXPECT_NE(code, 0) << "a wild index is refused";
      }
      Read(r, form, index, false);
    }
  }

  const ComponentApi& c_;
  zk_object* o_;
  std::vector<std::string> mismatches_;
};

// Runs in a folder of its own: properties that name files may create them.
class EveryProperty : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    home_ = fs::current_path();
    dir_ =
        fs::temp_directory_path() /
        ("zk-every-property-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::filesystem::path home_, dir_;
};

TEST_F(EveryProperty, TableHoldsEveryComponentWithItsTenEntryPoints) {
  const auto& table = Components();
  ASSERT_EQ(table.size(), 44u) << "rows from " << EnvText("ZENTRIK_COMPONENT_ROWS");
  std::set<std::string> names;
  for (const auto& c : table) {
    EXPECT_TRUE(Complete(c)) << c.name << " lacks an entry point";
    EXPECT_FALSE(c.rows.empty()) << c.name;
    EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
    std::set<int> ids;
    for (const auto& r : c.rows)
      EXPECT_TRUE(ids.insert(r.id).second) << c.name << " row " << r.id << " twice";
  }
}

// What every component answers alike: a NULL object, the version and code-page ids in every
// form, ids it does not define.
TEST_F(EveryProperty, SharedIdsNullObjectsAndUndefinedIds) {
  for (const auto& c : Components()) {
    if (!Complete(c)) continue;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.destroy(nullptr), 0);
    EXPECT_EQ(c.get(nullptr, 1, 0, nullptr), 0);
    EXPECT_EQ(c.set(nullptr, 1, 0, 0, 0), ZK_ERR_UNKNOWN_ID);
    EXPECT_EQ(c.run(nullptr, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(c.check_index(nullptr, 1, -1), 0);
    ASSERT_NE(c.last_error(nullptr), nullptr);
    EXPECT_STREQ(c.last_error(nullptr), "");
    EXPECT_EQ(c.last_error_code(nullptr), 0);

    Walk walk(c);
    zk_object* o = walk.object();
    ASSERT_NE(o, nullptr);
    const int64_t code_page = c.get(o, ZK_ID_CODE_PAGE, 0, nullptr);
    for (int form : kForms) {
      EXPECT_STREQ(Pointer<char>(c.get(o, ZK_ID_VERSION + form, 0, nullptr)), ZK_VERSION_TEXT);
      EXPECT_EQ(c.get(o, ZK_ID_CODE_PAGE + form, 0, nullptr), code_page);
    }
    std::set<int> ids{ZK_ID_VERSION, ZK_ID_CODE_PAGE};
    for (const auto& r : c.rows) ids.insert(r.id);
    for (int id : {-5, *ids.rbegin() + 1, 9999}) {
      if (ids.count(id)) continue;
      EXPECT_EQ(c.get(o, id, 0, nullptr), 0) << id;
      const std::string text = "zk";
      EXPECT_EQ(c.set(o, id, 0, Address(text.c_str()), 0), ZK_ERR_UNKNOWN_ID) << id;
      EXPECT_EQ(c.check_index(o, id, -1), 0) << id;
    }
  }
}

// The file names that the application may give in UTF-16: the bytes form (id + 20000) keeps
// such a name as given, the other forms keep a narrow one, and each read answers only a name
// stored in its own width.
TEST_F(EveryProperty, FileNamesKeepTheWidthTheyWereGivenIn) {
  const struct {
    const char* component;
    int id;
  } kFileNames[] = {
      {"HTTP", ZK_HTTP_PROP_LOCAL_FILE},           {"HTTP", ZK_HTTP_PROP_ATTACHED_FILE},
      {"JSON", ZK_JSON_PROP_LOCAL_FILE},           {"REST", ZK_REST_PROP_LOCAL_FILE},
      {"SOAP", ZK_SOAP_PROP_LOCAL_FILE},           {"WebForm", ZK_WEBFORM_PROP_LOCAL_FILE},
      {"WebUpload", ZK_WEBUPLOAD_PROP_LOCAL_FILE}, {"RSS", ZK_RSS_PROP_LOCAL_FILE},
      {"Atom", ZK_ATOM_PROP_LOCAL_FILE},           {"WebDAV", ZK_WEBDAV_PROP_LOCAL_FILE},
      {"IMAP", ZK_IMAP_PROP_LOCAL_FILE},           {"POP", ZK_POP_PROP_LOCAL_FILE},
      {"NNTP", ZK_NNTP_PROP_LOCAL_FILE},           {"FTP", ZK_FTP_PROP_LOCAL_FILE},
      {"TFTP", ZK_TFTP_PROP_LOCAL_FILE},
  };
  for (const auto& f : kFileNames) {
    SCOPED_TRACE(f.component);
    const auto it = std::find_if(Components().begin(), Components().end(),
                                 [&](const ComponentApi& c) { return c.name == f.component; });
    ASSERT_NE(it, Components().end());
    ASSERT_TRUE(Complete(*it));
    zk_object* o = it->create(nullptr, nullptr);
    ASSERT_NE(o, nullptr);
    ExpectFileNameFormsApart(o, f.id, it->get, it->set);
    it->destroy(o);
  }
}

TEST_F(EveryProperty, ReadsWritesAndReadsBackEveryProperty) {
  std::vector<std::string> mismatches;
  for (const auto& c : Components()) {
    if (!Complete(c)) continue;
    SCOPED_TRACE(c.name);
    Walk walk(c);
    ASSERT_NE(walk.object(), nullptr);
    walk.ReadAll();
    walk.WriteAll();
    walk.ReadAll();
    mismatches.insert(mismatches.end(), walk.mismatches().begin(), walk.mismatches().end());
  }
  for (const auto& m : mismatches) ADD_FAILURE() << m;
}

}  // namespace
}  // namespace zentrik::test
