#pragma once
// Heap allocations made by this program so far. A program that links
// allocation_count.cpp replaces the global operator new to count them (allocating
// with malloc, freeing with free); nothing else changes. The bench and the
// warm-frame allocation test share it.
namespace WobbleLooks {
unsigned long AllocationCount();
}  // namespace WobbleLooks
