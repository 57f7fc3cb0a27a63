#pragma once
// Heap allocations made by this test program so far (the program replaces the
// global operator new to count them; nothing else changes).
namespace AllocTest {
unsigned long AllocationCount();
}  // namespace AllocTest
