// SOAP against PHP's SOAP server: calls, several output parameters and faults.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/soap_events.h"
#include "zentrik/soap.h"

namespace zentrik::test {
namespace {

std::string SoapUrl() {
  const char* url = std::getenv("ZENTRIK_INTEROP_SOAP_URL");
  return url ? url : "";
}

class SoapInterop : public ::testing::Test {
 protected:
  SoapInterop() : client(ZK_TEST_ENTRY_POINTS(SOAP), SoapTextArg) {
    client.SetInt(ZK_SOAP_PROP_TIMEOUT, 20);
  }
  void SetUp() override {
    ASSERT_FALSE(SoapUrl().empty()) << "run through scripts/interop";
    client.SetText(ZK_SOAP_PROP_URL, SoapUrl());
    client.SetText(ZK_SOAP_PROP_METHOD_URI, "urn:calc");
  }
  void Call(const std::string& method) {
    client.SetText(ZK_SOAP_PROP_METHOD, method);
    client.SetInt(ZK_SOAP_PROP_PARAM_COUNT, 0);
  }
  void AddParam(const std::string& name, const std::string& value) {
    int64_t args[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(name.c_str())),
                       static_cast<int64_t>(reinterpret_cast<intptr_t>(value.c_str()))};
    int lengths[2] = {0, 0};
    ASSERT_EQ(SOAP_Do(client.object(), ZK_SOAP_METHOD_ADD_PARAM, 2, args, lengths), 0);
  }
  std::string Param(int id, int index) {
    return reinterpret_cast<const char*>(
        static_cast<intptr_t>(SOAP_Get(client.object(), id, index, nullptr)));
  }

  ComponentHarness client;
};

TEST_F(SoapInterop, ACallAnswersItsReturnValue) {
  Call("Add");
  AddParam("a", "19");
  AddParam("b", "23");
  ASSERT_EQ(client.Call(ZK_SOAP_METHOD_SEND_REQUEST), 0) << client.LastError();
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_RETURN_VALUE), "42");
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_PARAM_COUNT), 1);
  EXPECT_EQ(Param(ZK_SOAP_PROP_PARAM_ATTRS, 0), "type=\"xsd:int\"");

  // The same object again: the reply's parameters replace the request's, so start anew.
  Call("Add");
  AddParam("a", "-5");
  AddParam("b", "5");
  ASSERT_EQ(client.Call(ZK_SOAP_METHOD_SEND_REQUEST), 0) << client.LastError();
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_RETURN_VALUE), "0");
}

TEST_F(SoapInterop, EscapedValuesTravelBothWays) {
  Call("Echo2");
  AddParam("a", "x < y & \"z\"");
  AddParam("b", "plain");
  ASSERT_EQ(client.Call(ZK_SOAP_METHOD_SEND_REQUEST), 0) << client.LastError();
  // An associative array comes back as a map of items; the first key holds the first value.
  ASSERT_EQ(client.SetText(ZK_SOAP_PROP_X_PATH, "/Envelope/Body/[1]/[1]/[1]/value"), 0)
      << client.LastError();
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_X_TEXT), "x < y & \"z\"");
}

TEST_F(SoapInterop, AFaultEndsTheCallWith173) {
  Call("Fail");
  AddParam("why", "testing");
  EXPECT_EQ(client.Call(ZK_SOAP_METHOD_SEND_REQUEST), 173);
  EXPECT_EQ(client.LastError(),
            "SOAP Fault. See the FaultCode or FaultString property for details.");
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_PARAM_COUNT), 1);
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_FAULT_STRING), "Refused: testing");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_FAULT_CODE), "SOAP-ENV:Client");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_FAULT_ACTOR), "urn:calc-actor");
  EXPECT_NE(client.GetText(ZK_SOAP_PROP_STATUS_LINE).find(" 500 "), std::string::npos);
}

TEST_F(SoapInterop, SendPacketPostsTheApplicationsEnvelope) {
  Call("Add");
  AddParam("a", "1");
  AddParam("b", "2");
  ASSERT_EQ(client.Call(ZK_SOAP_METHOD_BUILD_PACKET), 0);
  ASSERT_EQ(client.Call(ZK_SOAP_METHOD_SEND_PACKET), 0) << client.LastError();
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_PARAM_COUNT), 2);  // nothing parsed yet
  ASSERT_EQ(client.Call(ZK_SOAP_METHOD_EVAL_PACKET), 0) << client.LastError();
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_RETURN_VALUE), "3");
}

}  // namespace
}  // namespace zentrik::test
