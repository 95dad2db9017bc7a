#!/usr/bin/python3
"""A mail server for the interop tests: asks for a login, and for every message received
writes a summary of its leaf parts (media type and payload bytes in hex), found by Python's
email package, into the output folder."""
import asyncio
import email
import email.policy
import os
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

PORT = int(sys.argv[1])
OUT = sys.argv[2]
count = 0


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login == b"mailer" and auth_data.password == b"s3cret"
    return AuthResult(success=ok)


class Handler:
    async def handle_DATA(self, server, session, envelope):
        global count
        count += 1
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        lines = [f"subject={message['subject']}"]
        for part in message.walk():
            if part.is_multipart():
                lines.append(f"multipart={part.get_content_type()}")
                continue
            payload = part.get_payload(decode=True) or b""
            lines.append(f"type={part.get_content_type()}")
            lines.append(f"data={payload.hex()}")
        with open(os.path.join(OUT, f"{count}.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
        return "250 Message accepted"


controller = Controller(Handler(), hostname="127.0.0.1", port=PORT, authenticator=authenticate,
                        auth_required=True, auth_require_tls=False)
controller.start()
try:
    asyncio.get_event_loop().run_forever()
except KeyboardInterrupt:
    pass
