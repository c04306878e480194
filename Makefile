# Convenience targets; setup.sh does the work (and installs what is missing).
.PHONY: demo test build package format
demo:
	bash setup.sh demo
test:
	bash setup.sh test
build:
	bash setup.sh build
package:
	bash setup.sh package
format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i
