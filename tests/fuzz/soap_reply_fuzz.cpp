// SOAP replies: the fuzzer's bytes as the packet, parsed into output parameters or a fault,
// then read through every accessor of the reply document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "http/soap/soap_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zentrik::SoapEngine soap;
  soap.SetPacket(std::string(reinterpret_cast<const char*>(data), size));
  soap.EvalPacket();
  soap.FaultCode();
  soap.FaultString();
  soap.FaultActor();
  soap.ReturnValue();
  std::string value;
  soap.FindParamValue("return", &value);
  for (const char* path : {"/Envelope/Body/[1]", "/Envelope/Body/[1]/[1]", "/Envelope/Header"}) {
    soap.SetXPath(path);
    soap.ElementName();
    soap.ElementNamespace();
    soap.ElementPrefix();
    soap.ElementText();
    soap.ParentName();
    soap.ChildCount();
    const int attrs = soap.AttrCount();
    for (int i = -1; i <= attrs && i < 64; ++i) {
      soap.AttrName(i);
      soap.AttrNamespace(i);
      soap.AttrPrefix(i);
      soap.AttrValue(i);
    }
    soap.FindAttrValue("type", &value);
    zentrik::ConfigAnswer answer;
    soap.ConfigCommand("XSubTree", answer);
    soap.ConfigCommand("XContents", answer);
  }
  return 0;
}
