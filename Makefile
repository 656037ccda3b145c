# SPDX-License-Identifier: MIT
# The README's commands. Build output stays in build/.
JOBS    ?= $(shell nproc)
RELEASE := build/release
ASAN    := build/asan

# cmake --build runs make in the build tree. Under this make it would inherit MAKEFLAGS, and with
# it the sub-make's habit of naming every directory it enters, hundreds of lines; it takes its
# jobs from -j, so it is given a MAKEFLAGS of its own.
BUILD := MAKEFLAGS=--no-print-directory cmake --build

# The tests and benchmarks run in one locale whatever the developer's: the texts they compare are
# the untranslated ones, and the tests of each language set their own locale.
LOCALE_VARIABLES := LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES \
	LC_PAPER LC_NAME LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION LANGUAGE
IN_TEST_LOCALE := env $(addprefix -u ,$(LOCALE_VARIABLES)) LANG=C.UTF-8

export ASAN_OPTIONS  := detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS := halt_on_error=1:print_stacktrace=1

.PHONY: run install install-tree uninstall deb test test-package bench soak fuzz screenshot pot \
	deps release asan clean format format-check

# Every list of scripts/install-deps; `make run`, `make install` and `make deb` ask only for theirs.
deps:
	@scripts/install-deps run test bench fuzz package

# The developer builds: everything, the tests included, and no compiler warning let through.
# They are run where they are built, so the About box names the README of the source tree.
IN_PLACE := -DVARIDIV_ABOUT_SOURCE_README=ON
release: deps
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON $(IN_PLACE) \
	  -DVARIDIV_WERROR=ON >/dev/null
	@$(BUILD) $(RELEASE) -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARIDIV_SANITIZE=ON \
	  -DBUILD_TESTING=ON $(IN_PLACE) -DVARIDIV_WERROR=ON >/dev/null
	@$(BUILD) $(ASAN) -j $(JOBS)

# The tests of both builds, then the install, the uninstall and the package from a fresh tree.
test: format-check release asan
	$(IN_TEST_LOCALE) ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	$(IN_TEST_LOCALE) ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-package

test-package:
	@$(IN_TEST_LOCALE) scripts/test-package build/test-package

# make bench [VARIDIV_BENCH_RUNS=3] [VARIDIV_BENCH_IDLE_SECONDS=120]: every bench_* in turn, then
# the table of targets from the figures they recorded (build/release/bench/figures.txt).
BENCH_FIGURES := $(RELEASE)/bench/figures.txt
bench: release
	@rm -f $(BENCH_FIGURES)
	@for b in $(RELEASE)/bench/bench_*; do \
	  [ -x "$$b" ] && $(IN_TEST_LOCALE) VARIDIV_BENCH_FIGURES=$(BENCH_FIGURES) "$$b" || exit 1; done
	@$(RELEASE)/bench/targets_table $(BENCH_FIGURES)

# make soak [SOAK_DAYS=365]: the whole program in the headless host on its one-second timer for
# SOAK_DAYS virtual days in each of the week's four zones, the zones side by side. Each zone's
# log is kept in build/release/soak-ZONE.log.
SOAK_DAYS  ?= 365
SOAK_ZONES := Universal Eastern CentralEuropean India
soak: release
	@echo "soak: $(SOAK_DAYS) virtual days in each of $(SOAK_ZONES)"; \
	start=$$(date +%s); pids=""; \
	for z in $(SOAK_ZONES); do \
	  VARIDIV_SOAK_DAYS=$(SOAK_DAYS) $(RELEASE)/tests/test_window_soak --gtest_filter="*/$$z" \
	    >$(RELEASE)/soak-$$z.log 2>&1 & pids="$$pids $$!"; \
	done; \
	status=0; for p in $$pids; do wait $$p || status=1; done; \
	for z in $(SOAK_ZONES); do \
	  grep -h '^soak ' $(RELEASE)/soak-$$z.log; \
	  grep -q '^\[  PASSED  \] 1 test' $(RELEASE)/soak-$$z.log || \
	    { status=1; echo "soak $$z FAILED:"; grep -v '^soak ' $(RELEASE)/soak-$$z.log | tail -40; }; \
	done; \
	echo "soak: $$(( $(SOAK_DAYS) * 4 )) virtual days in all, $$(( $$(date +%s) - start )) s real time"; \
	exit $$status

# make fuzz [FUZZ_SECONDS=60]: the libFuzzer targets of fuzz/, built with clang in build/fuzz, each
# for FUZZ_SECONDS on a working copy of its seed corpus, side by side. Logs, the corpora grown and
# any crashing input stay in build/fuzz/fuzz-run/TARGET/.
FUZZ         := build/fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARIDIV_FUZZ=ON >/dev/null
	@$(BUILD) $(FUZZ) -j $(JOBS) --target fuzz_ephemeris fuzz_panel fuzz_term_arguments
	@echo "fuzz: $(FUZZ_SECONDS) s for each target"
	@fuzz/run-fuzzers $(FUZZ) $(FUZZ_SECONDS)

# docs/varidiv.png and docs/varidiv@2x.png: the whole program in the headless host at a fixed
# instant, in universal time, at 96 and at 192 dpi.
screenshot: release
	@$(RELEASE)/tools/varidiv-screenshot docs/varidiv.png
	@$(RELEASE)/tools/varidiv-screenshot --dpi 192 docs/varidiv@2x.png

# The window where there is a display (Wayland desktops run it through XWayland), else the panel
# in the terminal. Only the run list is installed and only the two programs are built; a first
# configuration leaves the tests out, one that `make test` made keeps them.
run:
	@scripts/install-deps run
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release $(IN_PLACE) \
	  $$([ -f $(RELEASE)/CMakeCache.txt ] || echo -DBUILD_TESTING=OFF) >/dev/null
	@$(BUILD) $(RELEASE) -j $(JOBS) --target varidiv varidiv-term
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then exec $(RELEASE)/window/varidiv; \
	else exec $(RELEASE)/term/varidiv-term; fi

# make install [PREFIX=/usr/local] [DESTDIR=staging]: both programs and all that goes with them
# (the README lists it) under the GNU directories of PREFIX, built without the tests in a tree of
# its own. The prefix is configured in, since the About box names the installed README.
# make uninstall removes what the last install wrote, and the directories that it made.
# The paths are taken as written, unexpanded by make, and reach each command as one quoted word,
# whatever characters they hold; those that cannot be installed to are refused by the command
# that cannot represent them (CMake reads a backslash as a separator, for one).
PREFIX       ?= /usr/local
INSTALL_TREE ?= build/install-release
# $(call quoted,NAME): the value of the variable NAME as written, as one single-quoted shell word.
quoted = '$(subst ','\'',$(value $(1)))'
# What Debian builds its packages with: checked buffer functions, stack protection, and a
# relocation table made read-only at start.
HARDENING    := -D_FORTIFY_SOURCE=2 -fstack-protector-strong
install-tree:
	@case $(call quoted,PREFIX) in *\\*) echo "make install: PREFIX holds a backslash, which CMake \
	reads as a separator; refused" >&2; exit 2 ;; esac
	@scripts/install-deps run
	@cmake -S . -B $(call quoted,INSTALL_TREE) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(call quoted,PREFIX) -DVARIDIV_ABOUT_SOURCE_README=OFF \
	  -DCMAKE_CXX_FLAGS="$(HARDENING)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" >/dev/null
	@$(BUILD) $(call quoted,INSTALL_TREE) -j $(JOBS)

install: install-tree
	@scripts/install-tree $(call quoted,INSTALL_TREE) $(call quoted,DESTDIR)

uninstall:
	@scripts/uninstall-tree $(call quoted,INSTALL_TREE)

# make deb: the Debian package build/deb/varidiv_VERSION_ARCH.deb, made by CPack from a tree of its
# own configured like the install's for /usr, so that neither reconfigures the other.
DEB_DIR  ?= build/deb
DEB_TREE ?= build/deb-release
deb:
	@scripts/install-deps run package
	@$(MAKE) --no-print-directory install-tree PREFIX=/usr INSTALL_TREE=$(call quoted,DEB_TREE)
	@dir=$(call quoted,DEB_DIR); case "$$dir" in /*) ;; *) dir="$$PWD/$$dir" ;; esac; \
	  cd $(call quoted,DEB_TREE) && cpack -G DEB -B "$$dir" | sed -n 's/^CPack: - package: //p'

# make format: every C++ source of the tree in the style of .clang-format; format-check fails,
# naming the files, where one is not in it (make test runs it first).
SOURCES = $(shell git ls-files '*.cpp' '*.h')
format:
	@clang-format -i $(SOURCES)

format-check: deps
	@clang-format --dry-run --Werror $(SOURCES) 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: error' \
	  | cut -d: -f1 | sort -u | sed 's/^/unformatted (make format mends it): /' \
	  | { ! grep .; }

clean:
	rm -rf build

# make pot: po/varidiv.pot made anew by xgettext from the files of po/POTFILES (po/make-pot),
# then merged into every catalog of po/LINGUAS for its translators to complete.
pot:
	@po/make-pot
	@for lang in $$(grep -v '^#' po/LINGUAS); do \
	  msgmerge --quiet --update --backup=none --no-fuzzy-matching po/$$lang.po po/varidiv.pot; done
