# The README's commands. Build output stays in build/.
JOBS    ?= $(shell nproc)
RELEASE := build/release
ASAN    := build/asan

export ASAN_OPTIONS  := detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS := halt_on_error=1:print_stacktrace=1

.PHONY: run test bench screenshot deps release asan clean

deps:
	@scripts/install-deps

release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARIDIV_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

test: release asan
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

bench: release
	@for b in $(RELEASE)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# docs/varidiv.png: the whole program in the headless host at a fixed instant, in universal time.
screenshot: release
	@$(RELEASE)/window/varidiv-screenshot docs/varidiv.png

run: release
	@$(RELEASE)/tools/varidiv-now

clean:
	rm -rf build
