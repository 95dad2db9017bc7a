#pragma once
// Property rows that every TCP component shares: the firewall, the socket options, the
// remote and local end and the time-out. A component's table lists them with its own ids.

#include <string>
#include <string_view>

#include "framework/component_rows.h"
#include "transport/tcp_connection.h"

namespace zentrik::tcp_rows {

template <class E>
bool AutoDetect(E& e) {
  return e.firewall().auto_detect();
}
template <class E>
int SetAutoDetect(E& e, bool on) {
  return e.firewall().SetAutoDetect(on);
}
template <class E>
int Type(E& e) {
  return e.firewall().type();
}
template <class E>
int SetType(E& e, int type) {
  return e.SetFirewallType(type);
}
template <class E>
std::string Host(E& e) {
  return e.firewall().GetHostText();
}
template <class E>
int SetHost(E& e, std::string_view text) {
  return e.firewall().SetHost(text);
}
template <class E>
const std::string& Password(E& e) {
  return e.firewall().password();
}
template <class E>
void SetPassword(E& e, std::string_view text) {
  e.firewall().SetPassword(text);
}
template <class E>
int Port(E& e) {
  return e.firewall().port();
}
template <class E>
void SetPort(E& e, int port) {
  e.firewall().set_port(port);
}
template <class E>
const std::string& User(E& e) {
  return e.firewall().user();
}
template <class E>
void SetUser(E& e, std::string_view text) {
  e.firewall().SetUser(text);
}
template <class E>
std::string LocalHost(E& e) {
  return e.GetLocalHost();
}
template <class E>
int SetLocalHost(E& e, std::string_view text) {
  return e.SetLocalHost(text);
}
template <class E>
int Timeout(E& e) {
  return e.GetTimeout();
}

}  // namespace zentrik::tcp_rows

namespace zentrik {

template <class E>
constexpr Property<E> FirewallAutoDetectProp(int id) {
  return BoolProp<E, &tcp_rows::AutoDetect<E>, &tcp_rows::SetAutoDetect<E>>(id);
}
template <class E>
constexpr Property<E> FirewallTypeProp(int id) {
  return IntProp<E, &tcp_rows::Type<E>, &tcp_rows::SetType<E>>(id);
}
template <class E>
constexpr Property<E> FirewallHostProp(int id) {
  return TextProp<E, &tcp_rows::Host<E>, &tcp_rows::SetHost<E>>(id);
}
template <class E>
constexpr Property<E> FirewallPasswordProp(int id) {
  return TextProp<E, &tcp_rows::Password<E>, &tcp_rows::SetPassword<E>>(id);
}
template <class E>
constexpr Property<E> FirewallPortProp(int id) {
  return IntProp<E, &tcp_rows::Port<E>, &tcp_rows::SetPort<E>>(id);
}
template <class E>
constexpr Property<E> FirewallUserProp(int id) {
  return TextProp<E, &tcp_rows::User<E>, &tcp_rows::SetUser<E>>(id);
}
template <class E>
constexpr Property<E> KeepAliveProp(int id) {
  return BoolProp<E, &E::keep_alive, &E::SetKeepAlive>(id);
}
template <class E>
constexpr Property<E> LingerProp(int id) {
  return BoolProp<E, &E::linger, &E::SetLinger>(id);
}
template <class E>
constexpr Property<E> LocalHostProp(int id) {
  return TextProp<E, &tcp_rows::LocalHost<E>, &tcp_rows::SetLocalHost<E>>(id);
}
template <class E>
constexpr Property<E> LocalPortProp(int id) {
  return IntProp<E, &E::GetLocalPort, &E::SetLocalPort>(id);
}
template <class E>
constexpr Property<E> RemoteHostProp(int id) {
  return TextProp<E, &E::GetRemoteHost, &E::SetRemoteHost>(id);
}
template <class E>
constexpr Property<E> RemotePortProp(int id) {
  return IntProp<E, &E::remote_port, &E::SetRemotePort>(id);
}
template <class E>
constexpr Property<E> TimeoutProp(int id) {
  return IntProp<E, &tcp_rows::Timeout<E>, &E::SetTimeout>(id);
}

}  // namespace zentrik
