// Baseline reader: every cell of every worksheet of the given .xlsx files through Go's
// tealeg/xlsx (Debian's golang-github-tealeg-xlsx-dev). Prints the cells it saw.
package main

import (
	"fmt"
	"os"

	"github.com/tealeg/xlsx"
)

func main() {
	cells := 0
	for _, path := range os.Args[1:] {
		book, err := xlsx.OpenFile(path)
		if err != nil {
			fmt.Fprintf(os.Stderr, "%s: %v\n", path, err)
			os.Exit(1)
		}
		for _, sheet := range book.Sheets {
			for _, row := range sheet.Rows {
				if row == nil {
					continue
				}
				for _, cell := range row.Cells {
					if cell != nil && cell.Value != "" {
						cells++
					}
				}
			}
		}
	}
	fmt.Printf("cells=%d\n", cells)
}
