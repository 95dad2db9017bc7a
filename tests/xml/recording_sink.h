/*
 * Records parser events as strings, so that a test can compare a whole parse with a list of lines.
 * Each recorded event goes through Add, which stores the line, then calls the optional hook and
 * hands its result back to the parser as the handler's own. A test can therefore reset, feed or
 * stop the parser from inside an event.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "xml/xml_event_sink.h"

namespace zentrik::xml::testing {

// Writes every event as one line so that tests can compare whole event sequences.
class RecordingSink : public XmlEventSink {
 public:
  std::vector<std::string> events;
  bool record_whitespace = true;
  // Called after an event is recorded; lets a test act from inside a handler.
  std::function<int(const std::string&)> on_event;

  int Characters(std::string_view text) override { return Add("C:" + std::string(text)); }
  int Comment(std::string_view text) override { return Add("!:" + std::string(text)); }
  int EndElement(std::string_view uri, std::string_view local, std::string_view qname,
                 int empty) override {
    // The flag follows the three names: "<p:a/>" with p bound to u gives "E:u|a|p:a|1".
    return Add("E:" + Join(uri, local, qname) + "|" + std::to_string(empty));
  }
  int EndPrefixMapping(std::string_view prefix) override {
    return Add("EP:" + std::string(prefix));
  }
  int Error(int code, std::string_view text) override {
    return Add("ERR:" + std::to_string(code) + ":" + std::string(text));
  }
  int EvaluateEntity(std::string_view name, std::string& value) override {
    return Add("&:" + std::string(name) + "=" + value);
  }
  int IgnorableWhitespace(std::string_view text) override {
    // Whitespace that is switched off does not reach on_event either.
    return record_whitespace ? Add("W:" + std::string(text)) : 0;
  }
  int Meta(std::string_view text) override { return Add("M:" + std::string(text)); }
  int ProcessingInstruction(std::string_view text) override {
    return Add("?:" + std::string(text));
  }
  int SpecialSection(std::string_view keyword, std::string_view content) override {
    return Add("S:" + std::string(keyword) + "|" + std::string(content));
  }
  int StartElement(std::string_view uri, std::string_view local, std::string_view qname,
                   int empty) override {
    return Add("B:" + Join(uri, local, qname) + "|" + std::to_string(empty));
  }
  int StartPrefixMapping(std::string_view prefix, std::string_view uri) override {
    return Add("BP:" + std::string(prefix) + "|" + std::string(uri));
  }
  // Leaves no line and does not call the hook, so single bytes do not crowd the list.
  int CharacterHook(unsigned char) override { return 0; }

 private:
  static std::string Join(std::string_view uri, std::string_view local, std::string_view qname) {
    return std::string(uri) + "|" + std::string(local) + "|" + std::string(qname);
  }
  int Add(std::string line) {
    // The line is stored before the hook runs, so events raised from inside the hook land after
    // it. The hook gets the local string and not the stored element, because such nested events
    // can make the vector reallocate.
    events.push_back(line);
    return on_event ? on_event(line) : 0;
  }
};

}  // namespace zentrik::xml::testing
