"""SMTP handler for the tests: keeps every accepted message in a Maildir and
refuses recipients whose local part is "refuse", as a real server refuses an
unknown mailbox."""
from aiosmtpd.handlers import Mailbox


class Handler(Mailbox):
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("refuse@"):
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"
