# Parses each file named on the command line with sqlfluff's tsql dialect in one process and prints
# one line per file: "ok", "unparsable" (a section sqlfluff could not parse) or "error" (sqlfluff
# itself failed on the text).
import sys

from sqlfluff.core import FluffConfig, Linter

linter = Linter(config=FluffConfig(overrides={"dialect": "tsql"}))
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as source:
        text = source.read()
    try:
        parsed = linter.parse_string(text)
        bad = parsed.tree is None or any(v.rule_code() == "PRS" for v in parsed.violations)
        if parsed.tree is not None and "unparsable" in [s.type for s in parsed.tree.recursive_crawl("unparsable")]:
            bad = True
        print(("unparsable " if bad else "ok ") + path)
    except Exception as error:  # sqlfluff's own failures, e.g. a grammar reference it lacks
        print("error " + path + " " + type(error).__name__)
