#pragma once
// Root of every engine: the last error code and text that the component reports, the code
// page of its texts, the charset mode, the event sink and the root of the Config chain.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/config_request.h"
#include "framework/error_codes.h"
#include "framework/event_sink.h"

namespace zentrik {

class EngineBase {
 public:
  EngineBase();
  virtual ~EngineBase() = default;
  EngineBase(const EngineBase&) = delete;
  EngineBase& operator=(const EngineBase&) = delete;

  // Config: the most derived class looks at the name first and hands on what it does not know.
  virtual int Config(ConfigRequest& request, ConfigAnswer& answer);
  // Parses the application's text and runs it through the chain.
  int ConfigCommand(const char* text, ConfigAnswer& answer);

  // Called when the application destroys the object from inside one of its events: running
  // waits end and no further event is raised. The memory is freed once the outermost call
  // has returned.
  virtual void OnDestroyRequested() {}

  // Error reporting.
  int last_error_code() const { return last_error_code_; }
  void set_last_error_code(int code) { last_error_code_ = code; }
  const std::string& last_error_text() const { return last_error_text_; }
  std::string& mutable_error_text() { return last_error_text_; }

  int Reset();  // code 0, text empty, CharsetMode from the system code page; returns 1
  void ClearError() {
    last_error_code_ = 0;
    last_error_text_.clear();
  }
  // Error code 0 and text := the concatenation of the parts.
  int SetErrorText(std::string_view a, std::string_view b = {}, std::string_view c = {},
                   std::string_view d = {});
  int AppendErrorNumber(std::string_view prefix, int number, std::string_view suffix);
  int SetErrorNumberText(std::string_view prefix, int number, std::string_view suffix);
  int SetErrorHexText(std::string_view prefix, unsigned number, std::string_view suffix);
  int CheckOutOfMemory(int code);
  // "[code] description" from the Windows Sockets table; 0 when found, 1 when not.
  int SetErrorFromTable(int code);
  // The epilogue's derivation: a text for a code whose operation left none. Returns the code.
  int SetError(int code);
  // Sets both: the usual way for an engine to fail with a specific text.
  int Fail(int code, std::string_view text);

  // The error epilogue of Set and Do: a code left without a text gets one (SetError), and the
  // code becomes the last error code. A component whose own epilogue differs overrides it in
  // the engine class that its table names.
  virtual int FinishResult(int code);
  // For a setter or method that returns its code at once, leaving the last error code and
  // text as they were (an indexed Set outside its list, in some components).
  int ReturnWithoutEpilogue(int code) {
    skip_epilogue_ = true;
    return code;
  }
  // Read once by the epilogue.
  bool TakeSkipEpilogue() { return std::exchange(skip_epilogue_, false); }

  // Code page and charset mode.
  unsigned code_page() const { return code_page_; }
  void set_code_page(unsigned cp) { code_page_ = cp; }
  uint8_t charset_mode() const { return charset_mode_; }
  void set_charset_mode(uint8_t mode) { charset_mode_ = mode; }

  // Events.
  EventSink* sink() const { return sink_; }
  void set_sink(EventSink* sink) { sink_ = sink; }
  // Raises the event with this meaning; the component's table gives it its number.
  // Returns the application's answer, or 0 when no event is raised.
  int Raise(int meaning, std::initializer_list<EventArg> args = {}) {
    return sink_ ? sink_->Deliver(meaning, args.begin(), static_cast<int>(args.size())) : 0;
  }
  // Raises an event of one text argument, or of one byte string (delivered with its length).
  int RaiseText(int meaning, std::string_view text) {
    return sink_ ? sink_->DeliverText(meaning, text.data(), text.size(), false) : 0;
  }
  int RaiseBytes(int meaning, std::string_view bytes) {
    return sink_ ? sink_->DeliverText(meaning, bytes.data(), bytes.size(), true) : 0;
  }
  // Raises a component's Error event with the code and the text; the answer is not used.
  int FireErrorEvent(int meaning, int code, std::string_view text) {
    Raise(meaning, {EventArg::Int(code), EventArg::Text(text)});
    return 0;
  }
  // True when an event can reach an application, so that a parse may skip preparing events
  // that nobody would receive.
  bool listened() const { return sink_ && sink_->Listening(); }
  // True once the application asked to destroy the object from inside an event.
  bool destroying() const { return sink_ && sink_->Destroying(); }

  // Config answers, built in the error text so that GetLastError also returns them.
  int AnswerInt(ConfigAnswer& answer, int64_t value);
  int AnswerText(ConfigAnswer& answer, std::string_view text);
  // A received UTF-8 text: the error text holds its code-page form, the UTF-16 answer is whole.
  int AnswerUtf8(ConfigAnswer& answer, std::string_view utf8);
  static int AnswerBool(ConfigAnswer& answer, bool value) {
    answer.text = value ? "True" : "False";
    return 0;
  }
  static int AnswerBoolUpper(ConfigAnswer& answer, bool value) {
    answer.text = value ? "TRUE" : "FALSE";
    return 0;
  }

 private:
  int last_error_code_ = 0;
  unsigned code_page_ = 0;
  std::string last_error_text_;
  uint8_t charset_mode_ = 0;
  bool skip_epilogue_ = false;
  EventSink* sink_ = nullptr;
};

// Description of a Windows Sockets or resolver code, or null.
const char* WinsockErrorDescription(int code);

}  // namespace zentrik
