#pragma once

// Will own the call records and the connection log entries.
class TBL_Cr {};
