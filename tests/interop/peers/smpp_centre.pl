#!/usr/bin/perl
# A message centre on 127.0.0.1:<port>, built on the Debian Perl module's SMPP codec. It takes
# binds of system id "zentrik" with password "secret", answers submissions with a message id,
# records each as "submit;source;destination;text" in <file> and returns it to the sender as
# a deliver_sm "re: text". Answers enquire_link, query_sm, replace_sm, cancel_sm and unbind.
use strict;
use warnings;
use IO::Handle;
use Net::SMPP;

my ($port, $file) = @ARGV;
open(my $out, '>>', $file) or die "cannot open $file: $!";
$out->autoflush(1);
my $listener = Net::SMPP->new_listen('127.0.0.1', port => $port, smpp_version => 0x34)
  or die "cannot listen: $!";
my $next_id = 1;

my %bind_resp = (
  Net::SMPP::CMD_bind_transceiver => 'bind_transceiver_resp',
  Net::SMPP::CMD_bind_transmitter => 'bind_transmitter_resp',
  Net::SMPP::CMD_bind_receiver    => 'bind_receiver_resp',
);

while (my $client = $listener->accept()) {
  while (my $pdu = $client->read_pdu()) {
    my $cmd = $pdu->{cmd};
    my $seq = $pdu->{seq};
    if (my $resp = $bind_resp{$cmd}) {
      my $good = ($pdu->{system_id} // '') eq 'zentrik' && ($pdu->{password} // '') eq 'secret';
      $client->$resp(seq => $seq, status => $good ? 0 : 0x0E, system_id => 'perl-centre');
    } elsif ($cmd == Net::SMPP::CMD_submit_sm) {
      my $id = 'm' . $next_id++;
      $client->submit_sm_resp(seq => $seq, message_id => $id);
      print $out join(';', 'submit', $pdu->{source_addr}, $pdu->{destination_addr},
                      $pdu->{short_message}), "\n";
      $client->deliver_sm(async => 1, source_addr => $pdu->{destination_addr},
                          destination_addr => $pdu->{source_addr},
                          short_message => 're: ' . $pdu->{short_message});
    } elsif ($cmd == Net::SMPP::CMD_query_sm) {
      $client->query_sm_resp(seq => $seq, message_id => $pdu->{message_id},
                             final_date => '', message_state => 2, error_code => 0);
    } elsif ($cmd == Net::SMPP::CMD_replace_sm) {
      print $out "replace;$pdu->{message_id};$pdu->{short_message}\n";
      $client->replace_sm_resp(seq => $seq);
    } elsif ($cmd == Net::SMPP::CMD_cancel_sm) {
      print $out "cancel;$pdu->{message_id}\n";
      $client->cancel_sm_resp(seq => $seq);
    } elsif ($cmd == Net::SMPP::CMD_enquire_link) {
      $client->enquire_link_resp(seq => $seq);
    } elsif ($cmd == Net::SMPP::CMD_unbind) {
      $client->unbind_resp(seq => $seq);
      last;
    } elsif (!($cmd & 0x80000000)) {
      $client->generic_nack(seq => $seq, status => 3);
    }
  }
  $client->close();
}
