"""SMTP servers for the tests.

As a handler class (python3 -m aiosmtpd -c vantrel_smtp.Handler DIR): keeps
every accepted message in a Maildir and refuses recipients whose local part
is "refuse", as a real server refuses an unknown mailbox.

Run as a script (python3 vantrel_smtp.py PLAIN_PORT STARTTLS_PORT DIR): two
servers that take a login, for the tests of how a password travels. The
first offers AUTH on a plain connection and no STARTTLS; the second offers
STARTTLS with a certificate made for 127.0.0.1 (DIR/cert.pem) and AUTH only
after it. Every login attempt is written to DIR/auth.log as
"<port> tls=<yes|no> <login> <password>", messages to DIR/maildir."""
import asyncio
import os
import ssl
import subprocess
import sys

from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler(Mailbox):
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refuse@"):
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"


def make_certificate(folder):
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, capture_output=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def main(plain_port, starttls_port, folder):
    os.makedirs(folder, exist_ok=True)
    log_path = os.path.join(folder, "auth.log")
    handler = Handler(os.path.join(folder, "maildir"))

    def authenticator(port):
        def check(server, session, envelope, mechanism, auth_data):
            if isinstance(auth_data, LoginPassword):
                encrypted = "yes" if server._tls_protocol is not None or session.ssl is not None else "no"
                with open(log_path, "a") as log:
                    log.write("%d tls=%s %s %s\n" % (port, encrypted, auth_data.login.decode(),
                                                     auth_data.password.decode()))
            return AuthResult(success=True)
        return check

    context = make_certificate(folder)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    servers = [
        (plain_port, dict(auth_require_tls=False)),
        (starttls_port, dict(tls_context=context, auth_require_tls=True)),
    ]
    for port, options in servers:
        factory = (lambda p, o: lambda: SMTP(handler, authenticator=authenticator(p), loop=loop, **o))(port, options)
        loop.run_until_complete(loop.create_server(factory, host="127.0.0.1", port=port))
    open(os.path.join(folder, "ready"), "w").close()
    loop.run_forever()


if __name__ == "__main__":
    main(int(sys.argv[1]), int(sys.argv[2]), sys.argv[3])
