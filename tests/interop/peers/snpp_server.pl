#!/usr/bin/perl
# A paging server on 127.0.0.1:<port> that appends each accepted page to <file> as
# "pager id;message". Serves one client at a time, for as long as it runs.
use strict;
use warnings;
use IO::Handle;
use Net::SNPP::Server;

my ($port, $file) = @ARGV;
my $server = Net::SNPP::Server->new(Port => $port, BindTo => '127.0.0.1');
$server->callback('write_log', sub { });
open(my $out, '>>', $file) or die "cannot open $file: $!";
$out->autoflush(1);
while (my $client = $server->client()) {
  for my $result ($server->handle_client($client)) {
    my ($pager, $page) = @$result;
    my $text = $page->{mess} // '';
    $text =~ s/\n+$//;
    $text =~ s/\n/|/g;
    print $out "$pager->[0];$text\n";
  }
}
