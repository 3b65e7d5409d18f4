// ProcessHeapsValid: every heap of the process passes HeapValidate. Under Wine's heap checking
// (WINEDEBUG=warn+heap, glimmora_add_gtest's HEAP_CHECK) blocks carry a checked tail, so this
// also finds a write just past a block, and Wine names the block on stderr. Wine checks the
// tails only when a heap is validated, not when a block is freed: a test asks after the work
// it wants checked. The C runtime's malloc has a heap of its own; all of them are validated.
#pragma once

namespace testing_support {

bool ProcessHeapsValid();

}  // namespace testing_support
