// The LDAP client: one numbered action at a time (bind, search, add, ...), each turned into one
// request message; the answers are decoded as they arrive, fill the result fields and the
// attribute rows, continue paged searches and SASL binds, and raise the component's events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/auth/digest_md5_session.h"
#include "transport/tcp_client.h"

namespace zentrik::ldap {

enum LdapCode : int {
  kAttributeIndexCheck = 331,
  kLdapBusy = 334,
  kLdapFilterError = 335,
  kUnknownResponse = 336,
  kSaslMismatch = 446,
};

inline constexpr char kTextBusy[] = "Busy performing current action.";
inline constexpr char kTextBadAttributeIndex[] = "Invalid attribute index (out of range).";

enum class LdapAction : int {
  kNone = 0,
  kBind = 1,
  kUnbind = 2,
  kSearch = 3,
  kModify = 4,
  kModifyDn = 5,
  kAdd = 6,
  kDelete = 7,
  kCompare = 8,
  kAbandon = 9,
  kExtended = 10,
};

enum class AuthMechanism : int { kSimple = 0, kDigestMd5 = 1, kGssSpnego = 2, kGssapi = 3 };

/// One attribute row: a type (empty continues the attribute above), a value and the modify
/// operation (0 add, 1 delete, 2 replace).
struct AttributeRow {
  std::string type;
  std::string value;
  std::int8_t mod_op = 0;
};

class LdapEngine : public TcpClient {
 public:
  /// The events of the engine, by meaning.
  enum Event {
    kConnected = 1,
    kConnectionStatus,
    kDisconnected,
    kError,
    kExtendedResponse,
    kResult,
    kSearchComplete,
    kSearchPage,
    kSearchResult,
    kSearchResultReference,
  };

  LdapEngine();
  ~LdapEngine() override;

  /// Runs one action: binds first when not connected, refuses a second action with 334, and
  /// in blocking use waits for the answer. LDAP result codes are not return codes.
  int Perform(LdapAction action);
  bool busy_with_action() const { return action_ != LdapAction::kNone; }
  /// 334 with its text while an action runs, else 0.
  int CheckNotBusy();
  /// Closes the connection at once; a running action ends with it.
  int Disconnect();

  // Requests (ldap_requests.cpp).
  int BuildRequest(LdapAction action);
  int BuildAttributeList(std::string& out, bool modify) const;
  int SetSortAttributes(std::string_view text);
  int SetPageSize(int size);
  int BuildPagedControl();

  // SASL (ldap_sasl.cpp).
  int SaslStep();

  // Decoder (ldap_decoder.cpp).
  int OnDataIn(std::string_view bytes, bool line_complete) override;

  // Single-result mode.
  bool WaitForNextResult();
  const std::string& GetResultDN();

  // Fields the component reads and writes.
  std::string dn;
  std::string password;
  std::uint8_t ldap_version = 2;
  int message_id = 1;
  int search_scope = 2;
  int search_deref_aliases = 0;
  int search_return_values = 1;
  int search_size_limit = 0;
  int search_time_limit = 0;
  std::string search_filter;
  std::vector<AttributeRow> rows;
  std::string new_rdn;
  int delete_old_rdn = 1;
  std::string new_superior;
  int abandon_id = 0;
  std::string extended_name;
  std::string extended_value;
  bool include_search_references = false;
  bool single_result_mode = false;

  AuthMechanism auth_mechanism() const { return auth_mechanism_; }
  void SetAuthMechanism(int value);
  const std::string& sort_attributes() const { return sort_attributes_; }
  int page_size() const { return page_size_; }
  int result_code() const { return result_code_; }
  const std::string& result_description() const { return result_description_; }
  const std::vector<std::string>& referrals() const { return referrals_; }

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  void OnDisconnectedResult(int code) override;

 private:
  int StartAction(LdapAction action);
  int WaitForAction();
  void EndAction() { action_ = LdapAction::kNone; }
  // Ends the running action with a failure that its caller returns.
  void FailAction(int code, std::string_view text);

  int BuildProtocolOp(LdapAction action, std::string& op);
  int BuildBind(std::string& op);
  int BuildSearch(std::string& op);
  int BuildModifyDn(std::string& op) const;
  int BuildCompare(std::string& op) const;
  int BuildExtended(std::string& op) const;
  int AppendControls(std::string& message) const;

  int SaslDigestStep();
  int SaslGssapiStep(const std::string& challenge);
  // Checks the rspauth of a DIGEST-MD5 exchange when the server sent it; a mismatch closes
  // the connection.
  int CheckRspAuth(std::string_view credentials);

  // One message of the receive buffer: 0, kBerIncomplete when none is complete, or a
  // decoding code.
  int LoseStream(int code, std::string_view text);
  int DecodeOne();
  int HandleMessage(std::string_view message);
  int HandleProtocolOp(int id, std::uint8_t tag, std::string_view op, std::string_view controls);
  int ReadResult(std::string_view op, std::string_view* extras);
  int HandleResult(int id, std::string_view extras);
  int HandleBindInProgress(std::string_view extras);
  int HandleFinalBind(int id, std::string_view extras);
  int HandleEntry(int id, std::string_view op);
  int HandleReference(int id, std::string_view op);
  int HandleSearchDone(int id, std::string_view extras, std::string_view controls);
  int HandleExtended(int id, std::string_view extras);
  int HandleUnknown(std::uint8_t tag);
  int ParseAttributes(std::string_view attributes);
  int CollectReferrals(std::string_view list, bool reference, int id);
  bool TakePagingCookie(std::string_view controls);

  LdapAction action_ = LdapAction::kNone;
  AuthMechanism auth_mechanism_ = AuthMechanism::kSimple;
  std::string sasl_credentials_;
  auth::DigestMd5Session digest_;
  bool gssapi_context_done_ = false;
  bool continuation_ = false;
  bool connection_lost_ = false;
  // A failure that ends the running action, returned by the waiting call.
  int action_result_ = 0;
  std::string action_text_;
  std::vector<std::string> saved_search_attributes_;
  std::string sort_attributes_;
  std::string sort_control_;
  int page_size_ = 0;
  std::string paging_cookie_;
  std::string paged_control_;
  int result_code_ = 0;
  std::string result_dn_;
  std::string result_description_;
  std::vector<std::string> referrals_;
  // Bytes received and not yet decoded, consumed from rx_offset_ on.
  std::string rx_;
  std::size_t rx_offset_ = 0;
  bool decoding_ = false;
};

/// The first RDN of a DN: up to the first comma outside quotes; a backslash protects the next
/// byte, and both are copied.
std::string FirstRdn(std::string_view dn);

/// The bracketed text of an LDAP result code, empty for codes without one.
std::string_view ResultCodeText(int code);

}  // namespace zentrik::ldap
