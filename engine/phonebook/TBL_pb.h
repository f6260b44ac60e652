#pragma once

// Will own the contacts and groups of the three storages.
class TBL_pb {};
