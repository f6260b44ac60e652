#pragma once

// Engine results count as failures by their low 16 bits only.
inline bool EngineFailed(int status)
{
    return (status & 0xFFFF) != 0;
}
