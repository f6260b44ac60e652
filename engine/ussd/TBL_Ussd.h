#pragma once

// Will own the USSD request and its reply.
class TBL_Ussd {};
