# Prints what qpdf's JSON says of a PDF: "pages=N" and one "Key=value" line per text entry of the
# document information. Used by the tests as the outside judge of our reader.
import json
import subprocess
import sys

path = sys.argv[1]
doc = json.loads(subprocess.run(["qpdf", "--json=2", path], check=True,
                                capture_output=True).stdout)
print("pages=%d" % len(doc["pages"]))
objects = doc["qpdf"][1]
info_ref = objects["trailer"]["value"].get("/Info")
if info_ref:
    for key, value in sorted(objects["obj:" + info_ref]["value"].items()):
        if isinstance(value, str) and value.startswith("u:"):
            print("%s=%s" % (key[1:], value[2:]))
