#!/usr/bin/python3
"""A POP3 server for the interop tests, built on Twisted's: it takes APOP logins for joe
(password "secret") and greets with text after its APOP timestamp. The mailbox holds one
message."""
import hashlib
import io
import sys

from twisted.cred import checkers, credentials, error, portal
from twisted.internet import defer, protocol, reactor
from twisted.mail import pop3
from zope.interface import implementer

PORT = int(sys.argv[1])
MESSAGE = b"From: ann@example.test\nSubject: apop\n\nhello\n"


class Mailbox(pop3.Mailbox):
    def listMessages(self, index=None):
        return len(MESSAGE) if index == 0 else [len(MESSAGE)] if index is None else 0

    def getMessage(self, index):
        return io.BytesIO(MESSAGE)

    def getUidl(self, index):
        return b"m1"


@implementer(portal.IRealm)
class Realm:
    def requestAvatar(self, avatar_id, mind, *interfaces):
        return pop3.IMailbox, Mailbox(), lambda: None


class Server(pop3.POP3):
    def connectionMade(self):
        # The timestamp, then more text: a client must digest the timestamp alone.
        self.magic = self.generateMagic()
        self.successResponse(self.magic + b" POP3 server ready")
        self.setTimeout(self.timeOut)


class Factory(protocol.ServerFactory):
    def buildProtocol(self, addr):
        p = Server()
        p.portal = PORTAL
        p.factory = self
        return p


@implementer(checkers.ICredentialsChecker)
class ApopChecker:
    """Checks the digest against the server's own timestamp (Twisted's own check compares
    a text with bytes on Python 3 and never matches)."""

    credentialInterfaces = (credentials.IUsernameHashedPassword,)

    def requestAvatarId(self, c):
        expected = hashlib.md5(c.magic + b"secret").hexdigest().encode()
        if c.username == b"joe" and c.digest == expected:
            return defer.succeed(c.username)
        return defer.fail(error.UnauthorizedLogin())


PORTAL = portal.Portal(Realm(), [ApopChecker()])
reactor.listenTCP(PORT, Factory(), interface="127.0.0.1")
reactor.run()
